#include "levelflow/text_visibler.h"

#include "platform/services.h"

namespace dusk::game {

void TextVisibler::update() {
    if (asking) second -= dusk::Time::deltaTime();
    if (second <= 0) {
        OpenableThing.setActive(visible);
        second = Samesecond;
    }
}

}  // namespace dusk::game
