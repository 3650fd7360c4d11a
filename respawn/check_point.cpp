/*
 * Runs one checkpoint's panel: entry hides the controls and shows the panel, and each panel action
 * puts the controls back. The SetCheckPoint actions all go through take() before editing this
 * object's flags, and respawns reads those flags at its next trigger entry.
 */
#include "respawn/check_point.h"

#include "respawn/hud_switch.h"

namespace dusk::game {

void CheckPoint::onTriggerEnter(dusk::Collider) {
    setAllActive({joystick, look, jump, sprint, paus}, false);
    OpenedPanel.setActive(true);
}

// Shared by the SetCheckPoint actions; it touches no flag, so SetCheckPoint() alone leaves the
// respawn choice unchanged.
void CheckPoint::take() {
    setAllActive({Trigger_Closed, Trigger_Closed_1, Trigger_Closed_2, Trigger_Closed_3, Trigger_Closed_4}, false);
    Trigger_Opened.setActive(true);
    TriggerCheckPoint.setActive(false);
    OpenedPanel.setActive(false);
    setAllActive({joystick, look, jump, sprint, paus}, true);
}

// Each numbered action clears some of the other flags and leaves the rest:
// flag 5 survives every action but SetCheckPoint5's own.
void CheckPoint::SetCheckPoint() { take(); }

void CheckPoint::SetCheckPoint1() {
    take();
    // With bool3 already set here, both bool1 and bool3 are true afterwards.
    bool1 = true;
    bool2 = false;
}

void CheckPoint::SetCheckPoint2() {
    take();
    bool1 = false;
    bool2 = true;
    bool3 = false;
    bool4 = false;
}

void CheckPoint::SetCheckPoint3() {
    take();
    bool1 = false;
    bool2 = false;
    bool3 = true;
    bool4 = false;
}

void CheckPoint::SetCheckPoint4() {
    take();
    bool1 = false;
    bool2 = false;
    bool3 = false;
    bool4 = true;
}

void CheckPoint::SetCheckPoint5() {
    take();
    bool1 = false;
    bool2 = false;
    bool3 = false;
    bool4 = false;
    bool5 = true;
}

void CheckPoint::DontCheckPoint() {
    setAllActive({joystick, look, jump, sprint, paus}, true);
    OpenedPanel.setActive(false);
}

}  // namespace dusk::game
