/*
 * Extends the save-file installer with one template reference for each local save-data service.
 * The references are described as fields, and InstallBindings hands each of them to the container
 * under the interface of its service.
 */
#pragma once
// Installs the save-file back-ends (as GameModuleFileSave does) and then the seven
// local save-data services, each from the component of its template.
#include "v-liveops-modules/Code/Data/Local/Modules/GameModuleFileSave.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataModule.h"
#include "v-liveops-modules/Code/Data/Local/Eraser/LocalDataEraserBase.h"
#include "v-liveops-modules/Code/Data/Local/Initializer/LocalDataInitializerBase.h"
#include "v-liveops-modules/Code/Data/Local/Loader/LocalDataLoaderBase.h"
#include "v-liveops-modules/Code/Data/Local/Merge/LocalDataMergerBase.h"
#include "v-liveops-modules/Code/Data/Local/Saver/LocalDataSaverBase.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"

namespace liveops {

class GameModuleFileSaveLocalData : public GameModuleFileSave {
    NIVALOR_COMPONENT(GameModuleFileSaveLocalData, GameModuleFileSave)
public:
    engine::Ref<LocalDataModule> dataModule;
    engine::Ref<LocalDataSerializer> dataSerializer;
    // The loader, saver and merger are held as abstract bases, so the template decides the
    // concrete class: a SingleModuleLocalDataLoader fits here, for example, and users of
    // ILocalDataLoader need no change when another is chosen.
    engine::Ref<LocalDataLoaderBase> loadLocalService;
    engine::Ref<LocalDataSaverBase> saveLocalService;
    engine::Ref<LocalDataMergerBase> mergerLocalService;
    engine::Ref<LocalDataInitializerBase> initializeLocalService;
    engine::Ref<LocalDataEraserBase> eraserLocalService;

    // Lists only the fields added here; the reader, writer and remover references are described by
    // GameModuleFileSave.
    static void Describe(engine::TypeDescriber<GameModuleFileSaveLocalData>& f) {
        f.field("dataModule", &GameModuleFileSaveLocalData::dataModule);
        f.field("dataSerializer", &GameModuleFileSaveLocalData::dataSerializer);
        f.field("loadLocalService", &GameModuleFileSaveLocalData::loadLocalService);
        f.field("saveLocalService", &GameModuleFileSaveLocalData::saveLocalService);
        f.field("mergerLocalService", &GameModuleFileSaveLocalData::mergerLocalService);
        f.field("initializeLocalService", &GameModuleFileSaveLocalData::initializeLocalService);
        f.field("eraserLocalService", &GameModuleFileSaveLocalData::eraserLocalService);
    }

    // Has to include the base class bindings, since LocalDataSaverBase requires the writer that is
    // bound there.
    void InstallBindings(engine::Container& container) override;
};

}  // namespace liveops
