#include "levelflow/dialog.h"

#include "platform/services.h"

namespace dusk::game {

void Dialog::update() {
    const float dt = dusk::Time::deltaTime();
    secondone -= dt;
    if (secondone <= 0) {
        texttwo = true;
        Text1.setActive(false);
        Text2.setActive(true);
    }
    // Only the countdowns wait for the line before; the zero tests do not.
    if (texttwo) secondtwo -= dt;
    if (secondtwo <= 0) {
        textthree = true;
        Text2.setActive(false);
        Text3.setActive(true);
    }
    if (textthree) secondthree -= dt;
    if (secondthree <= 0) {
        choices = true;
        Text3.setActive(false);
    }
    if (choices) {
        Choice1.setActive(true);
        Choice2.setActive(true);
        Choice3.setActive(true);
    }
}

}  // namespace dusk::game
