#pragma once
// A downloaded package: its version and its dictionary of label to value.
#include <string>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataBase.h"

namespace liveops {

class ICloudDataPackage {
public:
    virtual ~ICloudDataPackage() = default;
    virtual int Version() const = 0;
    virtual const CloudDictionary& ContentDictionary() const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
};

}  // namespace liveops
