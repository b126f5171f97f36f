#pragma once
// Hooks on the cloud uploader's events. Each subscribes when created and ends its
// subscription with itself.
//
// Before-save hooks run, in the order they subscribed, inside SaveData() before the
// upload: RefreshLocalDataOnBeforeSaveCloudData replaces LastDataToBeSaved with the
// export of the current module; AddParameterToCloudDataOnBeforeSaveCloudData<T> adds a
// remote value at the top level under its parameter name. So the upload is the export
// plus the remote values when the refresh subscribed first. An add replaces the value it
// added to an earlier upload; a key that something else put there (a local label of the
// export) is kept, and the add is skipped with a warning. A remote value that does not
// read as T (for the bool form) is skipped with a warning too; the rest is uploaded.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/ICloudRemoteConfigLoader.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudSaver.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudStorageManager.h"
#include "v-liveops-modules/Code/Data/Local/Merge/ILocalDataMerger.h"
#include "engine/core/Log.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class OnBeforeSaveCloudData : public engine::Component {
    NIVALOR_COMPONENT(OnBeforeSaveCloudData, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnBeforeSaveCloudData>& f) {
        f.inject("cloudSaver", &OnBeforeSaveCloudData::cloudSaver, engine::InjectMode::Required);
    }
    ICloudSaver* cloudSaver = nullptr;
    void Awake() override;

protected:
    virtual void BeforeSaveCloudData() = 0;

private:
    engine::Subscription subscription_;
};

class OnSaveCloudData : public engine::Component {
    NIVALOR_COMPONENT(OnSaveCloudData, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnSaveCloudData>& f) {
        f.inject("cloudSaver", &OnSaveCloudData::cloudSaver, engine::InjectMode::Required);
    }
    ICloudSaver* cloudSaver = nullptr;
    void Awake() override;

protected:
    virtual void DOOnSaveCloudData() = 0;

private:
    engine::Subscription subscription_;
};

class OnCloudSignedUpSuccess : public engine::Component {
    NIVALOR_COMPONENT(OnCloudSignedUpSuccess, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnCloudSignedUpSuccess>& f) {
        f.inject("cloudSaver", &OnCloudSignedUpSuccess::cloudSaver, engine::InjectMode::Required);
        f.inject("cloudStorageManager", &OnCloudSignedUpSuccess::cloudStorageManager, engine::InjectMode::Optional);
    }
    ICloudSaver* cloudSaver = nullptr;
    ICloudStorageManager* cloudStorageManager = nullptr;
    void Awake() override;

protected:
    virtual void CloudSignUpSuccess() = 0;

private:
    engine::Subscription subscription_;
};

class OnCloudSignedUpFailure : public engine::Component {
    NIVALOR_COMPONENT(OnCloudSignedUpFailure, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnCloudSignedUpFailure>& f) {
        f.inject("cloudSaver", &OnCloudSignedUpFailure::cloudSaver, engine::InjectMode::Required);
    }
    ICloudSaver* cloudSaver = nullptr;
    void Awake() override;

protected:
    virtual void CloudSignUpFailure() = 0;

private:
    engine::Subscription subscription_;
};

class RefreshLocalDataOnBeforeSaveCloudData : public OnBeforeSaveCloudData {
    NIVALOR_COMPONENT(RefreshLocalDataOnBeforeSaveCloudData, OnBeforeSaveCloudData)
public:
    static void Describe(engine::TypeDescriber<RefreshLocalDataOnBeforeSaveCloudData>& f) {
        f.inject("localDataMerger", &RefreshLocalDataOnBeforeSaveCloudData::localDataMerger,
                 engine::InjectMode::Required);
    }
    ILocalDataMerger* localDataMerger = nullptr;

protected:
    void BeforeSaveCloudData() override;
};

// Adds the remote value of `parameterName`, read as T, when it is there.
template <class T>
class AddParameterToCloudDataOnBeforeSaveCloudData : public OnBeforeSaveCloudData {
public:
    std::string parameterName;
    ICloudRemoteConfigLoader* remoteConfigLoader = nullptr;

protected:
    void BeforeSaveCloudData() override {
        if (!cloudSaver || !remoteConfigLoader) return;
        std::optional<T> value = remoteConfigLoader->LoadValue<T>(parameterName);
        if (!value) {
            if (AlwaysAdds())
                engine::Log::Warning("Remote value <" + parameterName +
                                     "> cannot be read; the cloud upload goes without it");
            return;
        }
        CloudDictionary& data = cloudSaver->LastDataToBeSaved();
        if (!data.is_object()) data = CloudDictionary::object();
        const auto present = data.find(parameterName);
        if (present != data.end() && (!added_ || *present != *added_)) {
            engine::Log::Warning("The cloud upload already holds the key <" + parameterName +
                                 ">; the remote value is not added");
            return;
        }
        data[parameterName] = *value;
        added_ = data[parameterName];
    }
    // The bool form always adds (a value that does not read as bool is an error).
    virtual bool AlwaysAdds() const { return false; }

private:
    std::optional<CloudDictionary> added_;  // what this hook put into the last upload
};

class AddBoolParameterToCloudDataOnBeforeSaveCloudData : public AddParameterToCloudDataOnBeforeSaveCloudData<bool> {
    NIVALOR_COMPONENT(AddBoolParameterToCloudDataOnBeforeSaveCloudData, OnBeforeSaveCloudData)
public:
    static void Describe(engine::TypeDescriber<AddBoolParameterToCloudDataOnBeforeSaveCloudData>& f) {
        f.field("parameterName", &AddBoolParameterToCloudDataOnBeforeSaveCloudData::parameterName);
        f.inject("remoteConfigLoader", &AddBoolParameterToCloudDataOnBeforeSaveCloudData::remoteConfigLoader,
                 engine::InjectMode::Required);
    }

protected:
    bool AlwaysAdds() const override { return true; }
};

}  // namespace liveops
