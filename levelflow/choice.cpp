/*
 * Counts down after a selection, then swaps the dialog for the end.
 */
#include "levelflow/choice.h"

#include "platform/services.h"

namespace dusk::game {

void Choice::Select() {
    ChoicePanel.setActive(true);
    Choice1.setActive(false);
    Choice2.setActive(false);
    Choice3.setActive(false);
    toend = true;
}

void Choice::update() {
    if (toend) toendsecond -= dusk::Time::deltaTime();
    // Stays true once reached, so both calls repeat in every later update.
    if (toendsecond <= 0) {
        ToEnd.setActive(true);
        DialogPanel.setActive(false);
    }
}

}  // namespace dusk::game
