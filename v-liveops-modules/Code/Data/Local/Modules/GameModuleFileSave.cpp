/*
 * Binds the reader, writer and remover interfaces of the save files, each to the component made
 * from its own template reference.
 */
#include "v-liveops-modules/Code/Data/Local/Modules/GameModuleFileSave.h"

#include "engine/di/Container.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(GameModuleFileSave)

void GameModuleFileSave::InstallBindings(engine::Container& container) {
    container.Bind<ILocalDataIOReader>().FromTemplate(dataReader);
    container.Bind<ILocalDataIOWriter>().FromTemplate(dataWriter);
    container.Bind<ILocalDataIORemover>().FromTemplate(dataRemover);
}

}  // namespace liveops
