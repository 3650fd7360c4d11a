#pragma once
// `PickUpScript`: the player's carry controller, on the object whose pose is
// the player's view. E takes what the pick ray finds (tagged "CanPickUp", with
// a rigid body) or drops what is carried; mouse button 0 throws it. Keys and
// tools each have a hold point of their own, and taking one raises its
// carried-tool flag, which the lock scripts read every frame. Dropping or
// throwing a tool leaves its flag raised: only the lock that uses it, or an
// `Item_1` landing on the ground, lowers it.

#include <tuple>

#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class UsedCrowbar;
class YellowLock;
class SilverLock;

class PickUpScript : public dusk::Script {
public:
    dusk::GameObject player;          // its first collider ignores the carried object
    dusk::Transform holdPos;          // default hold point, also the crowbar's
    dusk::Transform holdPos_2;        // "Item_1"
    dusk::Transform holdPos_Key;      // "Item_Key", "Red_Key", "Key_2"
    dusk::Transform holdPos_Key_2;    // "Item_Key_Silver"
    dusk::Transform holdPos_Shovel;   // "shovel"
    dusk::Transform holdPos_Hammer;   // "hammer"
    float throwForce = 500.0f;
    float pickUpRange = 5.0f;

private:
    dusk::GameObject heldObj;   // what is carried; null when empty-handed
    dusk::Rigidbody heldObjRb;  // its rigid body (kept after a release until the next take)
    int LayerNumber = 0;        // index of "holdLayer", looked up at start

public:
    dusk::AudioSource audio_1;
    dusk::AudioClip clip;       // the pick-up sound
    bool heCanDrop = true;      // rewritten every frame by WallDetection
    dusk::Ref<UsedCrowbar> usedCrowbar;
    bool crowbarTake = false;
    dusk::Ref<YellowLock> yellow;
    dusk::Ref<SilverLock> silver;
    bool yellowKeyTake = false;
    bool SilverKeyTake = false;
    bool RedKeyTake = false;
    bool Key_2 = false;
    bool ShovelTake = false;
    bool HammerTake = false;
    dusk::LayerMask itemLayerMask;

    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&PickUpScript::player>("player"),
        dusk::field<&PickUpScript::holdPos>("holdPos"),
        dusk::field<&PickUpScript::holdPos_2>("holdPos_2"),
        dusk::field<&PickUpScript::holdPos_Key>("holdPos_Key"),
        dusk::field<&PickUpScript::holdPos_Key_2>("holdPos_Key_2"),
        dusk::field<&PickUpScript::holdPos_Shovel>("holdPos_Shovel"),
        dusk::field<&PickUpScript::holdPos_Hammer>("holdPos_Hammer"),
        dusk::field<&PickUpScript::throwForce>("throwForce"),
        dusk::field<&PickUpScript::pickUpRange>("pickUpRange"),
        dusk::field<&PickUpScript::heldObj>("heldObj", dusk::runtime),
        dusk::field<&PickUpScript::heldObjRb>("heldObjRb", dusk::runtime),
        dusk::field<&PickUpScript::LayerNumber>("LayerNumber", dusk::runtime),
        dusk::field<&PickUpScript::audio_1>("audio_1"),
        dusk::field<&PickUpScript::clip>("clip"),
        dusk::field<&PickUpScript::heCanDrop>("heCanDrop", dusk::runtime),
        dusk::field<&PickUpScript::usedCrowbar>("usedCrowbar"),
        dusk::field<&PickUpScript::crowbarTake>("crowbarTake", dusk::runtime),
        dusk::field<&PickUpScript::yellow>("yellow"),
        dusk::field<&PickUpScript::silver>("silver"),
        dusk::field<&PickUpScript::yellowKeyTake>("yellowKeyTake"),
        dusk::field<&PickUpScript::SilverKeyTake>("SilverKeyTake"),
        dusk::field<&PickUpScript::RedKeyTake>("RedKeyTake"),
        dusk::field<&PickUpScript::Key_2>("Key_2"),
        dusk::field<&PickUpScript::ShovelTake>("ShovelTake"),
        dusk::field<&PickUpScript::HammerTake>("HammerTake"),
        dusk::field<&PickUpScript::itemLayerMask>("itemLayerMask"),
    };
    static constexpr auto actions = std::tuple{};

private:
    void PickUpObject(const dusk::GameObject& pickUpObj);
    void MoveObject();
    void StopClipping();
    void DropObject();
    void ThrowObject();
};

}  // namespace dusk::game
