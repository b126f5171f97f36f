#pragma once
// Writes a module as plain indented JSON into the preference entry named after it.
#include <string_view>

#include "v-liveops-modules/Code/Data/Local/IO/Writer/LocalDataWriterBase.h"

namespace liveops {

class LocalDataWriterPrefs : public LocalDataWriterBase {
    NIVALOR_COMPONENT(LocalDataWriterPrefs, LocalDataWriterBase)
public:
    static void Describe(engine::TypeDescriber<LocalDataWriterPrefs>&) {}
    bool Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) override;
};

}  // namespace liveops
