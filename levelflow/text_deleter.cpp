/*
 * Schedules a text's removal at the start, then runs two independent countdowns frame by frame.
 */
#include "levelflow/text_deleter.h"

#include "platform/services.h"

namespace dusk::game {

void TextDeleter::start() { dusk::Objects::destroy(TXT, DestroyTime); }

void TextDeleter::update() {
    const float dt = dusk::Time::deltaTime();
    if (asking) second -= dt;
    if (askingone) otherSecond -= dt;
    // Tested even while `asking` is false, so a `second` of 0 opens the thing in the first frame.
    if (second <= 0) OpenableThing.setActive(true);
    if (otherSecond <= 0) {
        dusk::Scenes::load(level3);
        dusk::Quality::setLevel(2);
    }
}

}  // namespace dusk::game
