// The localisation terms the game shows: the scene-data fields that hold terms, and
// the terms code shows by name. `--check-scenes` checks every one in every language.
#include "engine/i18n/TermCheck.h"

namespace game {

namespace {

const engine::TermRegistration kTerms(
    {"nameKey", "descriptionKey", "subtitleKey", "cutSceneTitleKey", "messageKey", "rules", "title", "content"},
    {"message_captured", "message_captured_hit", "message_capturedmany", "message_nextscene", "message_rodnear",
     "message_cant_drop_item", "message_trydrop_mikeweapon", "message_needcagekey", "message_need_convince_friends",
     "tutorial_message_5", "tutorial_message_11_2"});

}  // namespace

}  // namespace game
