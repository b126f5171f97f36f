#pragma once
// Installs the save-file back-ends: the reader, writer and remover components of their
// templates (made when the container starts). The reader and writer of one product must
// agree on the file form and its encryption.
#include "v-liveops-modules/Code/Data/Local/IO/Reader/LocalDataReaderBase.h"
#include "v-liveops-modules/Code/Data/Local/IO/Remover/LocalDataRemoverBase.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/LocalDataWriterBase.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace liveops {

class GameModuleFileSave : public engine::MonoInstaller {
    NIVALOR_COMPONENT(GameModuleFileSave, engine::MonoInstaller)
public:
    engine::Ref<LocalDataReaderBase> dataReader;
    engine::Ref<LocalDataWriterBase> dataWriter;
    engine::Ref<LocalDataRemoverBase> dataRemover;

    static void Describe(engine::TypeDescriber<GameModuleFileSave>& f) {
        f.field("dataReader", &GameModuleFileSave::dataReader);
        f.field("dataWriter", &GameModuleFileSave::dataWriter);
        f.field("dataRemover", &GameModuleFileSave::dataRemover);
    }

    void InstallBindings(engine::Container& container) override;
};

}  // namespace liveops
