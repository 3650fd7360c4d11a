/*
 * Runs the book purely by switching objects on and off: the volume offers the button, opening
 * trades the controls for the panel, and closing gives them back.
 */
#include "levelflow/booktrigger.h"

namespace dusk::game {

void booktrigger::onTriggerEnter(dusk::Collider) { btn_openbook.setActive(true); }

void booktrigger::onTriggerExit(dusk::Collider) { btn_openbook.setActive(false); }

void booktrigger::openbook() {
    btn_openbook.setActive(false);
    pagePanel.setActive(true);
    joystick.setActive(false);
    look.setActive(false);
    jump.setActive(false);
    paus.setActive(false);
    run.setActive(false);
}

void booktrigger::exitbook() {
    // The button stays hidden after closing, even with the player still inside; the next trigger
    // entry shows it again.
    btn_openbook.setActive(false);
    pagePanel.setActive(false);
    joystick.setActive(true);
    look.setActive(true);
    jump.setActive(true);
    paus.setActive(true);
    run.setActive(true);
}

void booktrigger::NextPage() {
    Page_1.setActive(false);
    Page_2.setActive(true);
}

void booktrigger::RePage() {
    Page_1.setActive(true);
    Page_2.setActive(false);
}

}  // namespace dusk::game
