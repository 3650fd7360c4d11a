#pragma once
// `WallDetection`: forbids dropping while a wall is close. Every frame it
// tests a sphere around its own object (placed at the carried object's hold
// point) against the wall layers and writes the answer to the carry
// controller's `heCanDrop`.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class WallDetection : public dusk::Script {
public:
    float checkRadius = 0.5f;
    dusk::LayerMask wallLayer;
    dusk::Ref<PickUpScript> pickups;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&WallDetection::checkRadius>("checkRadius"),
        dusk::field<&WallDetection::wallLayer>("wallLayer"),
        dusk::field<&WallDetection::pickups>("pickups"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
