#pragma once
// The order of the download steps around the back-end step LoadDataSDK(dataName):
// OnUserDataLoaded with the outcome, then the outcome. The concrete loader fills
// contentDictionary and raises OnReceiveDataEvent with its package.
#include <nlohmann/json.hpp>

#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudLoader.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"
#include "engine/core/Component.h"

namespace liveops {

template <class T>
class CloudLoaderBase : public engine::Component, public ICloudLoader<T> {
public:
    IVLogger* vLogger = nullptr;

    engine::Event<bool>& OnUserDataLoaded() override { return onUserDataLoaded_; }
    const CloudDictionary& ContentDictionary() const override { return contentDictionary; }

    engine::Task<bool> LoadData(std::string dataName) override {
        co_await engine::BindOwner(*this);
        const bool ok = co_await LoadDataSDK(std::move(dataName));
        onUserDataLoaded_.Invoke(ok);
        co_return ok;
    }

protected:
    virtual engine::Task<bool> LoadDataSDK(std::string dataName) = 0;
    CloudDictionary contentDictionary = CloudDictionary::object();

private:
    engine::Event<bool> onUserDataLoaded_;
};

}  // namespace liveops
