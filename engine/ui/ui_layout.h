#pragma once
// UI layout: where each Rect sits on a screen of any size and aspect. Rects
// are written in reference pixels of a 1280x720 screen and scale by
// s = min(W/1280, H/720); an anchor is a point of the parent's Rect (the
// screen's at the top), [0,0] bottom-left and y up; `pos` places the pivot
// there; a filling Rect takes its parent's, grown by `size`. The object's
// local position (x, y, reference pixels) moves it and its local scale (x, y)
// scales it about the pivot, so pose tracks animate UI; z and rotation are
// ignored. The windowed player draws from this and touches hit-test against it.

#include <cstdint>
#include <optional>
#include <vector>

namespace dusk::engine {

class ObjectTables;

/// Screen pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

/// The Rect of `object` on a W x H screen, or nothing when it has no Rect.
std::optional<ScreenRect> layoutRect(const ObjectTables& objects, uint32_t object, int width, int height);

/// Objects with a Rect that are active in the hierarchy, in drawing order:
/// by the Rect's `order`, then scene order.
std::vector<uint32_t> drawOrder(ObjectTables& objects);

}  // namespace dusk::engine
