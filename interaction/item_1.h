#pragma once
// `Item_1`: on a carriable object. When the object lands on the ground fast
// enough it plays its landing sound where it lies and clears every
// carried-tool flag of the carry controller; the sound plays once per ground
// contact. The script is independent of the object name "Item_1".

#include <tuple>

#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class Item_1 : public dusk::Script {
public:
    dusk::AudioClip fallSound;

private:
    bool isFalling = false;  // a landing was reported and its ground contact goes on
    dusk::Rigidbody rb;      // the object's own body, looked up at start

public:
    dusk::Ref<PickUpScript> pickUp;

    void start();
    void onCollisionBegin(const dusk::Collision& collision);
    void onCollisionEnd(const dusk::Collision& collision);

    static constexpr auto fields = std::tuple{
        dusk::field<&Item_1::fallSound>("fallSound"),
        dusk::field<&Item_1::isFalling>("isFalling", dusk::runtime),
        dusk::field<&Item_1::rb>("rb", dusk::runtime),
        dusk::field<&Item_1::pickUp>("pickUp"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
