#pragma once
#include "v-liveops-modules/Code/Data/Local/IO/Remover/LocalDataRemoverBase.h"

namespace liveops {

// Removes nothing (logs that it does not); cannot tell whether data is stored.
class LocalDataRemoverDummy : public LocalDataRemoverBase {
    NIVALOR_COMPONENT(LocalDataRemoverDummy, LocalDataRemoverBase)
public:
    static void Describe(engine::TypeDescriber<LocalDataRemoverDummy>&) {}
    bool Erase(std::string_view fileNameOrKey) override;
    bool HasStoredData(std::string_view) override { return true; }
};

}  // namespace liveops
