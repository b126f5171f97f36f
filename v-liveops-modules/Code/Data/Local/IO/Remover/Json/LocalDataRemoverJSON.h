#pragma once
// Removes every stored form of a module: "<name>.json", "<name>.varnholt" and the
// preference entry "<name>". Files moved aside as unreadable are kept.
#include <string_view>

#include "v-liveops-modules/Code/Data/Local/IO/Remover/LocalDataRemoverBase.h"

namespace liveops {

class LocalDataRemoverJSON : public LocalDataRemoverBase {
    NIVALOR_COMPONENT(LocalDataRemoverJSON, LocalDataRemoverBase)
public:
    static constexpr std::string_view EXTENSION = ".json";
    static void Describe(engine::TypeDescriber<LocalDataRemoverJSON>&) {}

    bool Erase(std::string_view fileNameOrKey) override;
    bool HasStoredData(std::string_view fileNameOrKey) override;
};

}  // namespace liveops
