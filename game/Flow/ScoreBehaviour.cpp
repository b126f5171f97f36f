/*
 * Turns a score into padded decimal text and gives each digit renderer the sprite of its
 * character.
 */
#include "Flow/ScoreBehaviour.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace game {

void ScoreBehaviour::Describe(engine::TypeDescriber<ScoreBehaviour>& f) {
    f.field("numbers", &ScoreBehaviour::numbers);
    f.field("digits", &ScoreBehaviour::digits);
    f.field("currentScore", &ScoreBehaviour::currentScore);
}

void ScoreBehaviour::Start() { SetScore(currentScore); }

std::string ScoreBehaviour::Padded(int score) {
    std::string text = std::to_string(score);
    while (text.size() < 3) text = "0" + text;
    return text;
}

void ScoreBehaviour::SetScore(int score) {
    currentScore = score;
    // The lookup below reaches index 9, so nothing is drawn with fewer sprites, though
    // currentScore already holds the new value.
    if (numbers.size() < 10) {
        engine::Log::Error("ScoreBehaviour needs ten digit sprites, has " + std::to_string(numbers.size()));
        return;
    }
    const std::string text = Padded(score);
    // Renderers beyond the padded text keep what they show; characters beyond the
    // renderers are not drawn.
    for (size_t i = 0; i < digits.size() && i < text.size(); ++i) {
        auto* image = digits[i].get();
        const char c = text[i];
        if (!image || c < '0' || c > '9') continue;
        // The sprites begin with the digit 1, so '1' is index 0 and '0' comes last. A score of 530
        // takes numbers[4], numbers[2] and numbers[9].
        image->sprite = c == '0' ? numbers[9] : numbers[static_cast<size_t>(c - '1')];
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::ScoreBehaviour)
