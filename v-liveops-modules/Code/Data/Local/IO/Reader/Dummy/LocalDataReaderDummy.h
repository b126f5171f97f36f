#pragma once
#include "v-liveops-modules/Code/Data/Local/IO/Reader/LocalDataReaderBase.h"

namespace liveops {

// Reads nothing (logs that it does not).
class LocalDataReaderDummy : public LocalDataReaderBase {
    NIVALOR_COMPONENT(LocalDataReaderDummy, LocalDataReaderBase)
public:
    static void Describe(engine::TypeDescriber<LocalDataReaderDummy>&) {}
    std::shared_ptr<LocalSaveData> Load(std::string_view fileNameOrKey) override;
};

}  // namespace liveops
