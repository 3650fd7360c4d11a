/*
 * Maps four buttons to fixed quality levels, from 0 for Low up to 3 for Ultra.
 */
#include "frontend/graphic.h"

#include "platform/services.h"

namespace dusk::game {

void graphic::Ultra() { dusk::Quality::setLevel(3); }
void graphic::High() { dusk::Quality::setLevel(2); }
void graphic::Medium() { dusk::Quality::setLevel(1); }
void graphic::Low() { dusk::Quality::setLevel(0); }

}  // namespace dusk::game
