#pragma once
// Writes a module to "<name>.varnholt" in the binary form (not enciphered), through a
// temporary file flushed and renamed over the old one.
#include <string_view>

#include "v-liveops-modules/Code/Data/Local/IO/Writer/LocalDataWriterBase.h"

namespace liveops {

class LocalDataWriterBinary : public LocalDataWriterBase {
    NIVALOR_COMPONENT(LocalDataWriterBinary, LocalDataWriterBase)
public:
    static constexpr std::string_view EXTENSION = ".varnholt";
    static void Describe(engine::TypeDescriber<LocalDataWriterBinary>&) {}
    void Awake() override;
    bool Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) override;
};

}  // namespace liveops
