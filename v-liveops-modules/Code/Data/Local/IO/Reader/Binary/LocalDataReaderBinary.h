#pragma once
// Reads a module from "<name>.varnholt" (the binary form of LocalSaveDataBinary.h),
// with its live tree, lists, lookup and merge types. A file that is not a valid record
// is moved aside and reported as a failed load.
#include <string_view>

#include "v-liveops-modules/Code/Data/Local/IO/Reader/LocalDataReaderBase.h"

namespace liveops {

class LocalDataReaderBinary : public LocalDataReaderBase {
    NIVALOR_COMPONENT(LocalDataReaderBinary, LocalDataReaderBase)
public:
    static constexpr std::string_view EXTENSION = ".varnholt";
    static void Describe(engine::TypeDescriber<LocalDataReaderBinary>&) {}
    std::shared_ptr<LocalSaveData> Load(std::string_view fileNameOrKey) override;
};

}  // namespace liveops
