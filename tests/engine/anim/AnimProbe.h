#pragma once
// A component whose methods, callable by name, note "Name@frame" into a journal; the
// target of the timeline's signals and the animator's events in these tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/reflect/Describe.h"

namespace animtest {

class AnimProbe : public engine::Component {
    NIVALOR_COMPONENT(AnimProbe, engine::Component)
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(const std::string&)> onCall;  // runs after the note

    void A() { Note("A"); }
    void B() { Note("B"); }
    void C() { Note("C"); }
    void Step() { Note("Step"); }
    void Blink() { Note("Blink"); }

    static void Describe(engine::TypeDescriber<AnimProbe>& f) {
        f.method("A", &AnimProbe::A);
        f.method("B", &AnimProbe::B);
        f.method("C", &AnimProbe::C);
        f.method("Step", &AnimProbe::Step);
        f.method("Blink", &AnimProbe::Blink);
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(what + "@" + std::to_string(engine::Time::frameCount()));
        if (onCall) onCall(what);
    }
};

}  // namespace animtest
