/*
 * Adds the bindings of the local save-data services to those of the save-file installer, one
 * interface per template reference.
 */
#include "v-liveops-modules/Code/Data/Local/Modules/GameModuleFileSaveLocalData.h"

#include "engine/di/Container.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(GameModuleFileSaveLocalData)

void GameModuleFileSaveLocalData::InstallBindings(engine::Container& container) {
    // The override replaces the base version, so this call is what keeps the reader, writer and
    // remover bound.
    GameModuleFileSave::InstallBindings(container);
    container.Bind<ILocalDataModuleManager>().FromTemplate(dataModule);
    container.Bind<ILocalDataSerializer>().FromTemplate(dataSerializer);
    container.Bind<ILocalDataInitializer>().FromTemplate(initializeLocalService);
    container.Bind<ILocalDataEraser>().FromTemplate(eraserLocalService);
    container.Bind<ILocalDataLoader>().FromTemplate(loadLocalService);
    container.Bind<ILocalDataSaver>().FromTemplate(saveLocalService);
    container.Bind<ILocalDataMerger>().FromTemplate(mergerLocalService);
}

}  // namespace liveops
