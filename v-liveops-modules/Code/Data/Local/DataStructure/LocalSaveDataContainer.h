#pragma once
// One save module placed in a scene; its name is set in the editor.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class LocalSaveData;

// The editor-set part of a module record.
struct LocalSaveDataSetup {
    std::string saveDataModuleName;
    static void Describe(engine::RecordDescriber<LocalSaveDataSetup>& d) {
        d.field("saveDataModuleName", &LocalSaveDataSetup::saveDataModuleName);
    }
};

class LocalSaveDataContainer : public engine::Component {
    NIVALOR_COMPONENT(LocalSaveDataContainer, engine::Component)
public:
    LocalSaveDataSetup localSaveData;

    static void Describe(engine::TypeDescriber<LocalSaveDataContainer>& f) {
        f.field("localSaveData", &LocalSaveDataContainer::localSaveData);
    }

    // The module record, made from the editor settings on first use.
    std::shared_ptr<LocalSaveData> Record();

private:
    std::shared_ptr<LocalSaveData> record_;
};

}  // namespace liveops
