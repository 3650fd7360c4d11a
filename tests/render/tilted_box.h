#pragma once
// The scene the edge measurements use: an unlit white box turned 30 degrees
// about the view axis, 3 m ahead of a camera, on black.

namespace dusk::test {

constexpr const char* kTiltedBoxScene = R"({
  "format": 1, "name": "Shot",
  "materials": { "flat": { "color": [1, 1, 1, 1], "unlit": true } },
  "objects": [
    { "id": "cam", "components": [{ "type": "Camera" }] },
    { "id": "box", "position": [0, 0, 3], "rotation": [0, 0, 30],
      "components": [{ "type": "Mesh", "shape": "box", "material": "flat" }] }
  ]
})";

}  // namespace dusk::test
