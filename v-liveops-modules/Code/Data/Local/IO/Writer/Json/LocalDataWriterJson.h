#pragma once
// Writes a module to "<name>.json" in the data folder as indented JSON, enciphered when
// `encrypt` is set, through a temporary file that is flushed and renamed over the old
// one (a crash leaves the old or the new file, never a part). Sets the preference
// "DontCheckLegacyData" to 1 after each save. Raises OnIsDirty with whether the text
// differs from the one it last wrote for that module in this run.
#include <map>
#include <string>
#include <string_view>

#include "v-liveops-modules/Code/Data/Local/IO/Writer/LocalDataWriterBase.h"

namespace liveops {

class LocalDataWriterJson : public LocalDataWriterBase {
    NIVALOR_COMPONENT(LocalDataWriterJson, LocalDataWriterBase)
public:
    static constexpr std::string_view EXTENSION = ".json";
    bool encrypt = true;

    static void Describe(engine::TypeDescriber<LocalDataWriterJson>& f) {
        f.field("encrypt", &LocalDataWriterJson::encrypt);
    }

    void Awake() override;
    bool Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) override;

    // Writes `text` as the file of module `name`. False (logged) when it could not.
    bool SaveJson(std::string_view text, std::string_view name);

private:
    // The text of the previous save, per module.
    std::map<std::string, std::string, std::less<>> prevJson_;
};

}  // namespace liveops
