#pragma once
// Base of the downloaded packages. The concrete package fills contentDictionary in
// InitializeData; until then it is empty (null) and holds no key.
#include <nlohmann/json.hpp>

#include "v-liveops-modules/Code/Data/Cloud/DataPackage/ICloudDataPackage.h"

namespace liveops {

class CloudDataPackage : public ICloudDataPackage {
public:
    CloudDictionary contentDictionary;

    int Version() const override { return version_; }
    void SetVersion(int version) { version_ = version; }
    const CloudDictionary& ContentDictionary() const override { return contentDictionary; }
    bool HasKey(const std::string& key) const override {
        return contentDictionary.is_object() && contentDictionary.contains(key);
    }
    virtual void InitializeData() = 0;

private:
    int version_ = 0;
};

}  // namespace liveops
