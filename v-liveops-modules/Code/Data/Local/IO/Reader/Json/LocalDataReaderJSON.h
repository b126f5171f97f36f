#pragma once
// Reads a module from "<name>.json" in the data folder, deciphering it first when
// `encrypt` is set (a text that does not decipher is parsed as it was read). A file
// whose text is not a valid record is moved aside (never left to be overwritten) and
// reported as a failed load; errors name the fault and its position, never the text.
#include <string_view>

#include "v-liveops-modules/Code/Data/Local/IO/Reader/LocalDataReaderBase.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

namespace liveops {

class LocalDataReaderJSON : public LocalDataReaderBase {
    NIVALOR_COMPONENT(LocalDataReaderJSON, LocalDataReaderBase)
public:
    static constexpr std::string_view EXTENSION = ".json";
    bool encrypt = true;

    static void Describe(engine::TypeDescriber<LocalDataReaderJSON>& f) {
        f.field("encrypt", &LocalDataReaderJSON::encrypt);
    }

    std::shared_ptr<LocalSaveData> Load(std::string_view fileNameOrKey) override;

    // Parses the (deciphered) text of the module `moduleName` into a record.
    virtual RecordRead GetDataFromJSON(std::string_view json, std::string_view moduleName);
};

}  // namespace liveops
