/*
 * Publishes the question window through its shared instance; it describes no scene fields.
 */
#include "World/QAManager.h"

namespace game {

void QAManager::Describe(engine::TypeDescriber<QAManager>& f) {
    f.instance(&QAManager::instance, engine::InstancePolicy::LatestWins);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::QAManager)
