#pragma once
// A character body's capsule and how it climbs: the scene file's settings,
// which the physics world takes as they are.

namespace dusk::engine {

struct CharacterBodyDesc {
    float radius = 0.4f;
    float height = 1.8f;      // whole length, at least twice the radius
    float stepHeight = 0.3f;  // the highest ledge it walks up
    float maxSlope = 45;      // degrees: steeper ground is a wall
};

}  // namespace dusk::engine
