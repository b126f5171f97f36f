#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Dummy/LocalDataReaderDummy.h"
#include "v-liveops-modules/Code/Data/Local/IO/Remover/Dummy/LocalDataRemoverDummy.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Dummy/LocalDataWriterDummy.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataReaderDummy)
NIVALOR_REGISTER_COMPONENT(LocalDataWriterDummy)
NIVALOR_REGISTER_COMPONENT(LocalDataRemoverDummy)

std::shared_ptr<LocalSaveData> LocalDataReaderDummy::Load(std::string_view) {
    engine::Log::Error("LocalDataReaderDummy, no se está cargando nada");
    return nullptr;
}

bool LocalDataWriterDummy::Save(const LocalSaveData&, std::string_view) {
    engine::Log::Error("DummySaver, no se está guardando nada");
    return false;
}

bool LocalDataRemoverDummy::Erase(std::string_view) {
    engine::Log::Error("LocalDataRemoverDummy, no se está eliminando nada");
    // False means nothing was removed, which agrees with HasStoredData of this class answering
    // true.
    return false;
}

}  // namespace liveops
