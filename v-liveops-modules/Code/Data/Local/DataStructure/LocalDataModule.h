#pragma once
// The save-data module: gathers, when created, the module records of every active
// LocalSaveDataContainer on its object and below (hierarchy order) and answers the
// lookups of ILocalDataModuleManager on the current (first) record. With no record
// at all every lookup logs an error and returns null.
#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class LocalDataModule : public engine::Component, public ILocalDataModuleManager {
    NIVALOR_COMPONENT(LocalDataModule, engine::Component)
public:
    static void Describe(engine::TypeDescriber<LocalDataModule>&) {}

    void Awake() override;

    const SaveDataList& SaveDatas() const override { return saveDatas_; }
    void SetSaveDatas(SaveDataList saveDatas) override { saveDatas_ = std::move(saveDatas); }

    using ILocalDataModuleManager::GetData;
    std::shared_ptr<LocalDataBase> GetData(const std::string& label, LocalDataParent* parent = nullptr) override;
    std::shared_ptr<LocalDataParent> GetParentData(const std::string& label,
                                                   LocalDataParent* parent = nullptr) override;
    std::shared_ptr<LocalDataInt> GetData(const std::string& label, int32_t defaultValue,
                                          LocalDataParent* parent = nullptr) override;
    std::shared_ptr<LocalDataBool> GetData(const std::string& label, bool defaultValue,
                                           LocalDataParent* parent = nullptr) override;
    std::shared_ptr<LocalDataLong> GetData(const std::string& label, int64_t defaultValue,
                                           LocalDataParent* parent = nullptr) override;
    std::shared_ptr<LocalDataString> GetData(const std::string& label, std::string defaultValue,
                                             LocalDataParent* parent = nullptr) override;
    std::shared_ptr<LocalDataFloat> GetData(const std::string& label, float defaultValue,
                                            LocalDataParent* parent = nullptr) override;

private:
    LocalSaveData* Current(const std::string& label) const;
    SaveDataList saveDatas_;
};

}  // namespace liveops
