#include <gtest/gtest.h>

#include "World/PuzleItemName.h"
#include "engine/reflect/Enum.h"

namespace {

// Item names are stored and compared as numbers: "no item" is 0, and the number 0
// read back is the member NONE.
TEST(PuzleItemName, NoItemIsStoredAsZeroAndReadsBackAsNone) {
    EXPECT_EQ(static_cast<int>(game::PuzleItemName::NONE), 0);
    EXPECT_EQ(engine::EnumName(static_cast<game::PuzleItemName>(0)), "NONE");
    EXPECT_EQ(engine::EnumName(static_cast<game::PuzleItemName>(-1)), "");
    EXPECT_EQ(engine::EnumParse<game::PuzleItemName>("NONE"), game::PuzleItemName::NONE);
}

}  // namespace
