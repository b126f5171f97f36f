#pragma once
// Shows the translation of `term` in the Label on the same object: when the object is
// enabled and whenever the current language changes. A term without a translation
// shows as the term itself. Scene data names the term; the term check of
// `--check-scenes` finds it there.
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {

class LocalizedLabel : public Component {
    NIVALOR_COMPONENT(LocalizedLabel, engine::Component)
public:
    std::string term;

    static void Describe(TypeDescriber<LocalizedLabel>& f) {
        f.field("term", &LocalizedLabel::term);
        f.method("Refresh", &LocalizedLabel::Refresh);
    }
    void Awake() override;
    void OnEnable() override;
    // Sets `term` and shows it.
    void SetTerm(std::string newTerm);
    void Refresh();

private:
    Subscription languageChanged_;
};

}  // namespace engine::ui
