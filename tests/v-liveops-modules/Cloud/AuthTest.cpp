/*
 * Signs in over a sign-in file that ends in the middle of its JSON, then checks that the damaged
 * text survives unchanged under another name and that a readable file with a new user id stands in
 * the old place.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CloudFixture.h"
#include "engine/data/Json.h"
#include "sdk/cloud/Auth.h"

namespace {

using namespace cloudtest;

class AuthTest : public CloudTest {};

TEST_F(AuthTest, ADamagedSignInFileIsKeptAsideAndANewUserIsMade) {
    fs::create_directories(dir / "cloud");
    std::ofstream(dir / "cloud" / "auth.json") << "{\"anonymousUid\": \"abc";  // cut short
    sdk::cloud::Auth::DefaultInstance(*world)->SignInAnonymouslyAsync([](const sdk::cloud::SignInResult&) {});
    Frames(1);

    std::vector<fs::path> kept;
    // The end of the kept file's name is not known here, so the folder is searched by prefix;
    // exactly one match means the file was set aside once.
    for (const auto& entry : fs::directory_iterator(dir / "cloud"))
        if (entry.path().filename().string().starts_with("auth.json.damaged-")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"anonymousUid\": \"abc");
    engine::JsonParse fresh = engine::ParseJsonFile(dir / "cloud" / "auth.json");
    ASSERT_TRUE(fresh) << fresh.error;
    EXPECT_EQ((*fresh.value)["anonymousUid"].get<std::string>().size(), 28u);
}

}  // namespace
