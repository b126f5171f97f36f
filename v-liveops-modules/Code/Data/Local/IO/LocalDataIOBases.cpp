/*
 * Hands the abstract reader, writer and remover bases to the engine's component registration;
 * there is no other logic here.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Reader/LocalDataReaderBase.h"
#include "v-liveops-modules/Code/Data/Local/IO/Remover/LocalDataRemoverBase.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/LocalDataWriterBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataReaderBase)
NIVALOR_REGISTER_COMPONENT(LocalDataWriterBase)
NIVALOR_REGISTER_COMPONENT(LocalDataRemoverBase)

}  // namespace liveops
