#pragma once
#include "v-liveops-modules/Code/Data/Local/IO/Writer/LocalDataWriterBase.h"

namespace liveops {

// Writes nothing (logs that it does not) and reports false.
class LocalDataWriterDummy : public LocalDataWriterBase {
    NIVALOR_COMPONENT(LocalDataWriterDummy, LocalDataWriterBase)
public:
    static void Describe(engine::TypeDescriber<LocalDataWriterDummy>&) {}
    bool Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) override;
};

}  // namespace liveops
