/*
 * Each method is named for the button it hides and sets the state that follows: `Off` leads to
 * soft, `Soft` to hard, `Hard` to none.
 */
#include "frontend/shadows.h"

#include "platform/services.h"

namespace dusk::game {

void Shadows::Off() {
    dusk::Quality::setShadows(dusk::ShadowQuality::Soft);
    Soft_BTN.setActive(true);
    Off_BTN.setActive(false);
}

void Shadows::Soft() {
    dusk::Quality::setShadows(dusk::ShadowQuality::Hard);
    Soft_BTN.setActive(false);
    Hard_BTN.setActive(true);
}

void Shadows::Hard() {
    dusk::Quality::setShadows(dusk::ShadowQuality::None);
    Off_BTN.setActive(true);
    Hard_BTN.setActive(false);
}

}  // namespace dusk::game
