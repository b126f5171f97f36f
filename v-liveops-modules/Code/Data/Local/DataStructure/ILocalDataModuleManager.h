#pragma once
// The save modules of a product. Element 0 of SaveDatas is the current module: every
// lookup and creation works on it; load, save, erase and merge go over every element.
// Lookups return null when the label holds a node of another kind, when a new value's
// full label is already used in the module, or when there is no module at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalData.h"

namespace liveops {

class LocalSaveData;

class ILocalDataModuleManager {
public:
    using SaveDataList = std::vector<std::shared_ptr<LocalSaveData>>;

    virtual ~ILocalDataModuleManager() = default;

    virtual const SaveDataList& SaveDatas() const = 0;
    virtual void SetSaveDatas(SaveDataList saveDatas) = 0;

    virtual std::shared_ptr<LocalDataBase> GetData(const std::string& label, LocalDataParent* parent = nullptr) = 0;
    virtual std::shared_ptr<LocalDataParent> GetParentData(const std::string& label,
                                                           LocalDataParent* parent = nullptr) = 0;
    virtual std::shared_ptr<LocalDataInt> GetData(const std::string& label, int32_t defaultValue,
                                                  LocalDataParent* parent = nullptr) = 0;
    virtual std::shared_ptr<LocalDataBool> GetData(const std::string& label, bool defaultValue,
                                                   LocalDataParent* parent = nullptr) = 0;
    virtual std::shared_ptr<LocalDataLong> GetData(const std::string& label, int64_t defaultValue,
                                                   LocalDataParent* parent = nullptr) = 0;
    virtual std::shared_ptr<LocalDataString> GetData(const std::string& label, std::string defaultValue,
                                                     LocalDataParent* parent = nullptr) = 0;
    virtual std::shared_ptr<LocalDataFloat> GetData(const std::string& label, float defaultValue,
                                                    LocalDataParent* parent = nullptr) = 0;
    // A text literal is a string default (not a bool).
    std::shared_ptr<LocalDataString> GetData(const std::string& label, const char* defaultValue,
                                             LocalDataParent* parent = nullptr) {
        return GetData(label, std::string(defaultValue), parent);
    }

    // Element 0, or null when there is no module.
    std::shared_ptr<LocalSaveData> CurrentSaveData() const {
        return SaveDatas().empty() ? nullptr : SaveDatas().front();
    }
};

}  // namespace liveops
