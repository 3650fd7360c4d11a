/*
 * Compares each frame's logged messages with a fixed table of texts and passes at most one match
 * to the process-wide hint overlay.
 */
#include "app/play_hints.h"

#include <algorithm>
#include <array>

#include "engine/render/hint_overlay.h"

namespace dusk::app {

namespace {

// Written by Key, Crowbar and Shovel when taken, and by the look-at
// Interactable's three actions.
constexpr std::array<std::string_view, 6> kToolHints = {
    "YOU CAN OPEN THE FINAL DOOR NOW!",
    "YOU CAN OPEN THE LOCKED DOOR FOR SHOVEL!",
    "YOU CAN DIG THE BACKYARD!",
    "YOU NOW CAN OPEN THE FINAL DOOR..",
    "YOU NOW CAN OPEN THE LOCKED DOOR FOR SHOVEL!",
    "YOU NOW CAN DIG THE BACKYARD!",
};

}  // namespace

bool isToolHint(std::string_view message) {
    // The whole text must match, case and punctuation included, so rewording a script's message
    // means changing the table too.
    return std::find(kToolHints.begin(), kToolHints.end(), message) != kToolHints.end();
}

void showToolHints(const std::vector<std::string>& logged, double dt) {
    render::HintOverlay& overlay = render::HintOverlay::instance();
    // Ageing comes first so that a hint shown below does not lose this frame's `dt`.
    overlay.advance(dt);
    const auto last = std::find_if(logged.rbegin(), logged.rend(), [](const std::string& m) { return isToolHint(m); });
    if (last != logged.rend()) overlay.show(*last);
}

}  // namespace dusk::app
