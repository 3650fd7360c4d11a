#pragma once
// `Door`: an animated door opened and closed by on-screen buttons. It drives
// the door's state machine, plays the opening and closing sounds, swaps the
// active volumes between the closed side and the open side, lets the player
// through the leaf while the door is open, and drops every command until the
// running animation has finished.

#include <string>
#include <tuple>

#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/script.h"
#include "props/door_trigger.h"

namespace dusk::game {

class Door : public dusk::Script {
public:
    dusk::Animator _animator;
    dusk::GameObject DoorTrigger;   // active while closed
    dusk::GameObject DoorTrigger2;  // active while closed
    dusk::GameObject DoorTrigger3;  // active while open
    dusk::GameObject DoorTrigger4;  // active while open
    dusk::Collider Box;             // the leaf: solid while closed, a trigger while open
    dusk::Ref<dusk::game::DoorTrigger> trig;  // whose button Open hides
    float second = 1.5f;            // lowered by 1 at every Open; reset when the script starts
    std::string AnimString;         // the boolean parameter that is true while open
    dusk::AudioSource doorOpen;
    dusk::AudioClip openClip;
    float openFloat = 1.0f;
    dusk::AudioSource doorClose;
    dusk::AudioClip closeClip;
    float closeFloat = 1.0f;
    dusk::GameObject OpenButton;
    dusk::GameObject CloseButton;

private:
    bool isOpeningOrClosing = false;  // an animation is running

public:
    void start();

    void Open();
    void Close();

    static constexpr auto fields = std::tuple{
        dusk::field<&Door::_animator>("_animator"),
        dusk::field<&Door::DoorTrigger>("DoorTrigger"),
        dusk::field<&Door::DoorTrigger2>("DoorTrigger2"),
        dusk::field<&Door::DoorTrigger3>("DoorTrigger3"),
        dusk::field<&Door::DoorTrigger4>("DoorTrigger4"),
        dusk::field<&Door::Box>("Box"),
        dusk::field<&Door::trig>("trig"),
        dusk::field<&Door::second>("second"),
        dusk::field<&Door::AnimString>("AnimString"),
        dusk::field<&Door::doorOpen>("doorOpen"),
        dusk::field<&Door::openClip>("openClip"),
        dusk::field<&Door::openFloat>("openFloat"),
        dusk::field<&Door::doorClose>("doorClose"),
        dusk::field<&Door::closeClip>("closeClip"),
        dusk::field<&Door::closeFloat>("closeFloat"),
        dusk::field<&Door::OpenButton>("OpenButton"),
        dusk::field<&Door::CloseButton>("CloseButton"),
        dusk::field<&Door::isOpeningOrClosing>("isOpeningOrClosing", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Door::Open>("Open"),
        dusk::action<&Door::Close>("Close"),
    };

private:
    /// Ends the busy state once the animation has played out.
    dusk::Routine CheckAnimationState();
};

}  // namespace dusk::game
