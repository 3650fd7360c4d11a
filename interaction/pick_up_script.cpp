#include "interaction/pick_up_script.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/services.h"
#include "props/silver_lock.h"
#include "props/used_crowbar.h"
#include "props/yellow_lock.h"

namespace dusk::game {

namespace {

// What keeps a tool's flag down when it is taken: a lock already used.
enum class Unless { Nothing, CrowbarBroken, YellowUsed, SilverUsed };

struct HoldRow {
    std::string_view name;
    dusk::Transform PickUpScript::*holdPoint;
    bool keepRotation;  // the crowbar keeps holdPos's rotation from the first parenting
    bool PickUpScript::*flag;  // nullptr: raises none
    Unless unless;
};

// The named tools and keys, tested in this order (exact names, case-sensitive).
constexpr std::array<HoldRow, 8> kRows{{
    {"Item_1", &PickUpScript::holdPos_2, false, nullptr, Unless::Nothing},
    {"crowbar", &PickUpScript::holdPos, true, &PickUpScript::crowbarTake, Unless::CrowbarBroken},
    {"Item_Key", &PickUpScript::holdPos_Key, false, &PickUpScript::yellowKeyTake, Unless::YellowUsed},
    {"Item_Key_Silver", &PickUpScript::holdPos_Key_2, false, &PickUpScript::SilverKeyTake, Unless::SilverUsed},
    {"Red_Key", &PickUpScript::holdPos_Key, false, &PickUpScript::RedKeyTake, Unless::Nothing},
    {"shovel", &PickUpScript::holdPos_Shovel, false, &PickUpScript::ShovelTake, Unless::Nothing},
    {"Key_2", &PickUpScript::holdPos_Key, false, &PickUpScript::Key_2, Unless::Nothing},
    {"hammer", &PickUpScript::holdPos_Hammer, false, &PickUpScript::HammerTake, Unless::Nothing},
}};

bool lockAlreadyUsed(const PickUpScript& p, Unless which) {
    // Before the locks exist in a level (no reference), they count as unused.
    switch (which) {
        case Unless::CrowbarBroken: {
            const UsedCrowbar* u = p.usedCrowbar.get();
            return u && u->isBreaked;
        }
        case Unless::YellowUsed: {
            const YellowLock* y = p.yellow.get();
            return y && y->isUsed;
        }
        case Unless::SilverUsed: {
            const SilverLock* s = p.silver.get();
            return s && s->isUsed;
        }
        case Unless::Nothing:
            break;
    }
    return false;
}

/// The row of a named tool or key, or nullptr for any other object.
const HoldRow* rowOf(std::string_view name) {
    for (const HoldRow& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

void PickUpScript::start() { LayerNumber = dusk::Physics::layerIndex("holdLayer"); }

void PickUpScript::update() {
    const dusk::Transform eye = transform();
    if (dusk::Input::keyDown("E")) {
        if (!heldObj.valid()) {
            dusk::RaycastHit hit;
            if (dusk::Physics::raycast(eye.position(), eye.forward(), pickUpRange, &hit, itemLayerMask,
                                       dusk::QueryTriggers::Ignore) &&
                hit.gameObject.compareTag("CanPickUp"))
                PickUpObject(hit.gameObject);
        } else {
            StopClipping();
            DropObject();
        }
    }
    // Also for an object taken above: E and the throw button in one frame
    // take and throw it at once.
    if (heldObj.valid()) {
        MoveObject();
        if (dusk::Input::mouseButtonDown(0)) {
            StopClipping();
            ThrowObject();
        }
    }
}

void PickUpScript::PickUpObject(const dusk::GameObject& pickUpObj) {
    const dusk::Rigidbody rb = pickUpObj.getComponent<dusk::Rigidbody>();
    if (!rb.valid()) return;
    heldObj = pickUpObj;
    heldObjRb = rb;
    heldObjRb.setKinematic(true);

    const dusk::Transform t = heldObj.transform();
    t.setParent(holdPos, true);
    t.setRotation(holdPos.rotation());
    heldObj.setLayer(LayerNumber);
    dusk::Physics::ignoreCollision(heldObj.getComponent<dusk::Collider>(), player.getComponent<dusk::Collider>(),
                                   true);

    // Other objects stay at holdPos and make no sound. A flag is never lowered here.
    if (const HoldRow* row = rowOf(heldObj.name())) {
        audio_1.playOneShot(clip);
        const dusk::Transform& point = this->*row->holdPoint;
        t.setParent(point, true);
        if (!row->keepRotation) t.setRotation(point.rotation());
        if (row->flag && !lockAlreadyUsed(*this, row->unless)) this->*row->flag = true;
    }
}

void PickUpScript::MoveObject() {
    const dusk::Transform t = heldObj.transform();
    t.setPosition(holdPos.position());
    // The rotation follows the hold point the object is parented to.
    const HoldRow* row = rowOf(heldObj.name());
    if (row && row->holdPoint != &PickUpScript::holdPos) t.setPosition((this->*row->holdPoint).position());
}

void PickUpScript::StopClipping() {
    const dusk::Transform eye = transform();
    const dusk::Vec3 from = eye.position();
    const float d = dusk::distance(heldObj.transform().position(), from);
    // Two hits between the eye and the object mean a wall (besides the object
    // itself): release it from under the eye instead of inside the wall.
    const std::vector<dusk::RaycastHit> hits = dusk::Physics::raycastAll(from, eye.forward(), d);
    if (hits.size() >= 2) heldObj.transform().setPosition(from + dusk::Vec3(0, -0.5f, 0));
}

void PickUpScript::DropObject() {
    if (!heCanDrop) return;
    dusk::Physics::ignoreCollision(heldObj.getComponent<dusk::Collider>(), player.getComponent<dusk::Collider>(),
                                   false);
    heldObj.setLayer(17);
    heldObjRb.setKinematic(false);
    heldObj.transform().setParent(dusk::Transform{}, true);
    heldObj = dusk::GameObject{};
}

void PickUpScript::ThrowObject() {
    dusk::Physics::ignoreCollision(heldObj.getComponent<dusk::Collider>(), player.getComponent<dusk::Collider>(),
                                   false);
    heldObj.setLayer(0);
    heldObjRb.setKinematic(false);
    heldObj.transform().setParent(dusk::Transform{}, true);
    heldObjRb.addForce(transform().forward() * throwForce, dusk::ForceMode::Force);
    heldObj = dusk::GameObject{};
}

}  // namespace dusk::game
