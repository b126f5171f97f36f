#include "World/QAManager.h"

namespace game {

void QAManager::Describe(engine::TypeDescriber<QAManager>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::QAManager)
