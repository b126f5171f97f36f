#pragma once
// A JSON reader that also takes save files of the older layout. The layout is told by
// the file's content: a record of the current layout is read as it is, one of the older
// layout is converted (LegacyDataFixer) into a record of the module being loaded, and
// anything else is an unreadable file. Text after the last "}" is ignored.
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"

namespace liveops {

class LegacyLocalDataReaderJSON : public LocalDataReaderJSON {
    NIVALOR_COMPONENT(LegacyLocalDataReaderJSON, LocalDataReaderJSON)
public:
    static void Describe(engine::TypeDescriber<LegacyLocalDataReaderJSON>&) {}
    RecordRead GetDataFromJSON(std::string_view json, std::string_view moduleName) override;
};

}  // namespace liveops
