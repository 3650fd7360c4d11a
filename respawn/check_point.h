/*
 * Holds the scene references and flags of one checkpoint, and lists the actions its panel can
 * call. Control starts in onTriggerEnter and then waits for an action: DontCheckPoint backs out,
 * while a SetCheckPoint action commits through take().
 */
#pragma once
// `CheckPoint`: a checkpoint volume of the parkour course. Entering it takes
// the controls away and opens the checkpoint panel; taking the checkpoint
// swaps the course's death volumes, closes the volume for good and sets this
// checkpoint's numbered flags, which `respawns` reads; declining leaves
// everything as it was.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class CheckPoint : public dusk::Script {
public:
    // These five controls are hidden on entry and shown again by both ways out of the panel.
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject sprint;
    dusk::GameObject paus;
    dusk::GameObject OpenedPanel;
    // Switched off by take(), but not by DontCheckPoint, so a declined checkpoint can be offered
    // again.
    dusk::GameObject TriggerCheckPoint;
    // The flags belong to this object alone. respawns reads bool1 through its check reference and
    // sends the player to RespawnPoint1.
    bool bool1 = false;
    bool bool2 = false;
    bool bool3 = false;
    bool bool4 = false;
    // Tested last in respawns, through check2, so it wins over the other flags. No action clears
    // it.
    bool bool5 = false;
    // The five closed volumes are switched off together when the checkpoint is taken.
    dusk::GameObject Trigger_Closed;
    dusk::GameObject Trigger_Closed_1;
    dusk::GameObject Trigger_Closed_2;
    dusk::GameObject Trigger_Closed_3;
    dusk::GameObject Trigger_Closed_4;
    // Switched on by take() just after the closed ones go off.
    dusk::GameObject Trigger_Opened;

    void onTriggerEnter(dusk::Collider other);
    void SetCheckPoint();
    void SetCheckPoint1();
    void SetCheckPoint2();
    void SetCheckPoint3();
    void SetCheckPoint4();
    void SetCheckPoint5();
    void DontCheckPoint();

private:
    // Kept out of the actions list: it is reached only through the SetCheckPoint actions, which
    // add the flag changes.
    void take();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&CheckPoint::joystick>("joystick"),
        dusk::field<&CheckPoint::look>("look"),
        dusk::field<&CheckPoint::jump>("jump"),
        dusk::field<&CheckPoint::sprint>("sprint"),
        dusk::field<&CheckPoint::paus>("paus"),
        dusk::field<&CheckPoint::OpenedPanel>("OpenedPanel"),
        dusk::field<&CheckPoint::TriggerCheckPoint>("TriggerCheckPoint"),
        dusk::field<&CheckPoint::bool1>("bool1"),
        dusk::field<&CheckPoint::bool2>("bool2"),
        dusk::field<&CheckPoint::bool3>("bool3"),
        dusk::field<&CheckPoint::bool4>("bool4"),
        dusk::field<&CheckPoint::bool5>("bool5"),
        dusk::field<&CheckPoint::Trigger_Closed>("Trigger_Closed"),
        dusk::field<&CheckPoint::Trigger_Closed_1>("Trigger_Closed_1"),
        dusk::field<&CheckPoint::Trigger_Closed_2>("Trigger_Closed_2"),
        dusk::field<&CheckPoint::Trigger_Closed_3>("Trigger_Closed_3"),
        dusk::field<&CheckPoint::Trigger_Closed_4>("Trigger_Closed_4"),
        dusk::field<&CheckPoint::Trigger_Opened>("Trigger_Opened"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&CheckPoint::SetCheckPoint>("SetCheckPoint"),
        dusk::action<&CheckPoint::SetCheckPoint1>("SetCheckPoint1"),
        dusk::action<&CheckPoint::SetCheckPoint2>("SetCheckPoint2"),
        dusk::action<&CheckPoint::SetCheckPoint3>("SetCheckPoint3"),
        dusk::action<&CheckPoint::SetCheckPoint4>("SetCheckPoint4"),
        dusk::action<&CheckPoint::SetCheckPoint5>("SetCheckPoint5"),
        dusk::action<&CheckPoint::DontCheckPoint>("DontCheckPoint"),
    };
};

}  // namespace dusk::game
