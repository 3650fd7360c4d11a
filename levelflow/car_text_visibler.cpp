#include "levelflow/car_text_visibler.h"

#include "platform/services.h"

namespace dusk::game {

void CarTextVisibler::update() {
    if (asking) second -= dusk::Time::deltaTime();
    if (second <= 0) {
        OpenableThing.setActive(visible);
        second = Samesecond;
    }
}

}  // namespace dusk::game
