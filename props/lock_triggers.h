#pragma once
// The places where the fixed pick-ups are used. `KeyTrigger` (the final
// door's lock) and `CrowbarTrigger` (the planks) show an open button while
// any collider is in their volume; `GraveTrigger` digs at once when anything
// enters, since its volume is only switched on once the shovel is taken.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class KeyTrigger : public dusk::Script {
public:
    dusk::GameObject OpenButton;   // proximity button, bound to Open
    dusk::GameObject locknormal;   // the closed lock
    dusk::GameObject OpenTrigger;  // switched on when the lock opens (the door's volume)
    dusk::GameObject LockTrigger;  // this lock's volume
    dusk::GameObject HandKey;      // the key in the player's hand

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void Open();

    static constexpr auto fields = std::tuple{
        dusk::field<&KeyTrigger::OpenButton>("OpenButton"),
        dusk::field<&KeyTrigger::locknormal>("locknormal"),
        dusk::field<&KeyTrigger::OpenTrigger>("OpenTrigger"),
        dusk::field<&KeyTrigger::LockTrigger>("LockTrigger"),
        dusk::field<&KeyTrigger::HandKey>("HandKey"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&KeyTrigger::Open>("Open"),
    };
};

class CrowbarTrigger : public dusk::Script {
public:
    dusk::GameObject Hand_Crowbar;  // the crowbar in the player's hand, used up here
    dusk::GameObject wood1;
    dusk::GameObject wood2;
    dusk::GameObject OpenTrigger;   // switched on when the planks are gone (the door's volume)
    dusk::GameObject OpenButton;    // proximity button, bound to Open
    dusk::GameObject CrowTrigger;   // this volume

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void Open();

    static constexpr auto fields = std::tuple{
        dusk::field<&CrowbarTrigger::Hand_Crowbar>("Hand_Crowbar"),
        dusk::field<&CrowbarTrigger::wood1>("wood1"),
        dusk::field<&CrowbarTrigger::wood2>("wood2"),
        dusk::field<&CrowbarTrigger::OpenTrigger>("OpenTrigger"),
        dusk::field<&CrowbarTrigger::OpenButton>("OpenButton"),
        dusk::field<&CrowbarTrigger::CrowTrigger>("CrowTrigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&CrowbarTrigger::Open>("Open"),
    };
};

class GraveTrigger : public dusk::Script {
public:
    dusk::GameObject Trigger;      // this volume
    dusk::GameObject Shovel_FPS;   // the shovel in the player's hand, hidden (not used up)
    dusk::GameObject Grave;        // the closed grave
    dusk::GameObject Trigger_Key;  // the key's pick-up volume
    dusk::GameObject Key;          // the key lying in the opened grave

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&GraveTrigger::Trigger>("Trigger"),
        dusk::field<&GraveTrigger::Shovel_FPS>("Shovel_FPS"),
        dusk::field<&GraveTrigger::Grave>("Grave"),
        dusk::field<&GraveTrigger::Trigger_Key>("Trigger_Key"),
        dusk::field<&GraveTrigger::Key>("Key"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
