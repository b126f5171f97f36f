#pragma once
// Reads a module from the preference entry named after it (plain JSON text). An entry
// that is not a valid record is moved to "<name>.unreadable" and reported as a failed
// load.
#include <string_view>

#include "v-liveops-modules/Code/Data/Local/IO/Reader/LocalDataReaderBase.h"

namespace liveops {

class LocalDataReaderPrefs : public LocalDataReaderBase {
    NIVALOR_COMPONENT(LocalDataReaderPrefs, LocalDataReaderBase)
public:
    static void Describe(engine::TypeDescriber<LocalDataReaderPrefs>&) {}
    std::shared_ptr<LocalSaveData> Load(std::string_view fileNameOrKey) override;
};

}  // namespace liveops
