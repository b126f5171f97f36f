/*
 * Copies the translation of a term into the Label beside it, on enabling, on a new term and on a
 * language change.
 */
#include "engine/ui/LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Label.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(LocalizedLabel)

void LocalizedLabel::Awake() {
    // The callback holds a Ref, not a bare this, and checks it before use.
    Ref<LocalizedLabel> self(this);
    languageChanged_ = Localization::Current().languageChanged.Subscribe([self] {
        if (auto* l = self.get()) l->Refresh();
    });
}

void LocalizedLabel::OnEnable() { Refresh(); }

void LocalizedLabel::SetTerm(std::string newTerm) {
    term = std::move(newTerm);
    Refresh();
}

void LocalizedLabel::Refresh() {
    // An empty term leaves the label's text alone.
    if (term.empty()) return;
    if (auto* label = GetComponent<Label>()) label->text = Localization::Current().GetTranslation(term);
}

}  // namespace engine::ui
