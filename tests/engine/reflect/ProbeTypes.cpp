/*
 * Registers the probe components so that scene files and copies can use them, and defines the one
 * callback that needs the world, where the journal probe looks up another object.
 */
#include "ProbeTypes.h"

#include "engine/core/World.h"

namespace reflect_test {

NIVALOR_REGISTER_COMPONENT(ProbeLabel)
NIVALOR_REGISTER_COMPONENT(ProbeFancyLabel)
NIVALOR_REGISTER_COMPONENT(ProbeBase)
NIVALOR_REGISTER_COMPONENT(ProbeMenu)
NIVALOR_REGISTER_COMPONENT(ProbeLink)
NIVALOR_REGISTER_COMPONENT(ProbeJournal)
NIVALOR_REGISTER_COMPONENT(ProbeNeedsService)

void ProbeJournal::Awake() {
    std::string note = label + ":Awake";
    if (!lookFor.empty())
        note += engine::World::Current().FindObject(lookFor, true) ? " sees " + lookFor : " misses " + lookFor;
    Note(note);
}

}  // namespace reflect_test
