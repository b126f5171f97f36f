/*
 * Sets up the save-file key in Awake; until a set-up has run, the cipher uses its default key.
 */
#include "v-liveops-modules/Code/Data/Local/Encrypt/InitializeCryptoSaveLoadOnAwake.h"

#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(InitializeCryptoSaveLoadOnAwake)

void InitializeCryptoSaveLoadOnAwake::Awake() { CriptoSaveLoad::Initialize(); }

}  // namespace liveops
