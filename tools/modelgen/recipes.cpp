// The recipes: every model in real metres, +y up, its front toward +z. The
// writer moves each so its origin is the centre of its bounds.

#include "recipes.h"

#include <string>

namespace modelgen {

namespace {

using Outline = std::vector<std::array<float, 2>>;

// An egg's outline for lathe, `r` wide and `h` tall.
Outline egg(float r, float h) {
    Outline o;
    for (int i = 0; i <= 8; ++i) {
        // t goes from 0 at the bottom to pi at the top, where the radius closes to nothing. The
        // cosine term makes the upper half fuller: with r = 0.085 the outline is about 0.055 wide
        // a quarter of the way round and 0.065 at three quarters.
        const float t = static_cast<float>(i) / 8 * kPi;
        o.push_back({r * std::sin(t) * (1 - 0.12f * std::cos(t)), -h / 2 * std::cos(t)});
    }
    return o;
}

// Four legs under a top of w x d, `inset` in from its edges, `h` tall.
void legs(Mesh& m, const std::string& mat, float w, float d, float inset, float h, float t) {
    // The loops step from -1 to 1, one pass for each corner. `inset` is measured to the middle of
    // a leg: the table's stand at 0.7 - 0.09 = 0.61 and reach 0.64. A leg is centred at h / 2, so
    // its foot is on y = 0.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            box(m, mat, at(static_cast<float>(sx) * (w / 2 - inset), h / 2, static_cast<float>(sz) * (d / 2 - inset)),
                {t, h, t}, 0.006f);
}

// Built up from the floor at y = 0 with the pillows at -z. The frame spans 0.18 to 0.32 and the
// mattress rests on it from 0.32 to 0.52, so changing one height means moving what lies above it.
void bed(Mesh& m) {
    const float w = 1.45f, l = 2.1f;
    box(m, "wood_dark", at(0, 0.25f, 0), {w, 0.14f, l}, 0.02f);  // frame
    legs(m, "wood_dark", w, l, 0.05f, 0.2f, 0.08f);
    box(m, "wood_dark", at(0, 0.55f, -l / 2 + 0.04f), {w + 0.06f, 1.1f, 0.08f}, 0.025f);  // headboard
    box(m, "wood_dark", at(0, 1.12f, -l / 2 + 0.04f), {w + 0.14f, 0.06f, 0.12f}, 0.02f);
    box(m, "wood_dark", at(0, 0.38f, l / 2 - 0.03f), {w + 0.06f, 0.56f, 0.06f}, 0.02f);  // footboard
    box(m, "fabric_white", at(0, 0.42f, 0.0f), {w - 0.06f, 0.2f, l - 0.14f}, 0.06f);     // mattress
    // Reaches from z = -0.53 to 0.97. The pillows end at -0.55, so the two don't run into each
    // other.
    box(m, "fabric_red", at(0, 0.53f, 0.22f), {w - 0.02f, 0.05f, l - 0.6f}, 0.02f);      // blanket
    // The blanket's end hanging down at the foot. It fills z = 0.955 to 0.985, just short of the
    // footboard, which begins at 0.99.
    box(m, "fabric_red", at(0, 0.43f, 0.22f + (l - 0.6f) / 2), {w - 0.02f, 0.24f, 0.03f}, 0.012f);
    for (int s = -1; s <= 1; s += 2)
        box(m, "fabric_white", at(static_cast<float>(s) * 0.34f, 0.58f, -l / 2 + 0.32f), {0.58f, 0.12f, 0.36f}, 0.05f);
}

void table(Mesh& m) {
    box(m, "wood", at(0, 0.74f, 0), {1.4f, 0.045f, 0.8f}, 0.012f);
    box(m, "wood", at(0, 0.66f, 0), {1.24f, 0.1f, 0.64f}, 0.008f);  // apron
    // The legs go up to 0.72 and so end inside the top, whose underside is at 0.7175. They reach
    // 0.64 along x where the apron stops at 0.62, which leaves them 2 cm proud of it.
    legs(m, "wood", 1.4f, 0.8f, 0.09f, 0.72f, 0.06f);
}

void chair(Mesh& m) {
    const float w = 0.44f, d = 0.46f;
    box(m, "wood", at(0, 0.45f, 0), {w, 0.04f, d}, 0.01f);
    legs(m, "wood", w, d, 0.03f, 0.44f, 0.04f);
    // The back posts stand over the rear legs: both are 0.03 in from the edges, at z = -0.2. They
    // start at 0.46, inside the seat, which reaches 0.47, so no gap shows.
    for (int s = -1; s <= 1; s += 2)
        box(m, "wood", at(static_cast<float>(s) * (w / 2 - 0.03f), 0.72f, -d / 2 + 0.03f), {0.04f, 0.52f, 0.04f}, 0.008f);
    box(m, "wood", at(0, 0.93f, -d / 2 + 0.03f), {w, 0.09f, 0.03f}, 0.008f);
    for (int k = -1; k <= 1; ++k)
        box(m, "wood", at(static_cast<float>(k) * 0.1f, 0.7f, -d / 2 + 0.03f), {0.03f, 0.38f, 0.02f}, 0.004f);
    box(m, "fabric_red", at(0, 0.48f, 0.01f), {w - 0.06f, 0.03f, d - 0.08f}, 0.012f);
}

void wardrobe(Mesh& m) {
    const float w = 1.0f, h = 2.0f, d = 0.6f;
    // The carcass spans 0.08 to 1.92. The cornice carries on from there to 2.0 and the plinth
    // covers the bottom from 0 to 0.1.
    box(m, "wood_dark", at(0, h / 2, 0), {w, h - 0.16f, d - 0.04f}, 0.01f);
    box(m, "wood_dark", at(0, h - 0.04f, 0.01f), {w + 0.06f, 0.08f, d + 0.02f}, 0.02f);  // cornice
    box(m, "wood_dark", at(0, 0.05f, 0), {w - 0.02f, 0.1f, d - 0.06f}, 0.01f);          // plinth
    for (int s = -1; s <= 1; s += 2) {
        const float x = static_cast<float>(s) * (w / 4);
        // Each door is 2 cm narrower than half the width, so a 2 cm gap is left at the middle.
        box(m, "wood", at(x, h / 2 + 0.02f, d / 2 - 0.01f), {w / 2 - 0.02f, h - 0.26f, 0.03f}, 0.008f);
        box(m, "wood", at(x, h / 2 + 0.32f, d / 2 + 0.01f), {w / 2 - 0.14f, 0.7f, 0.02f}, 0.006f);  // panels
        box(m, "wood", at(x, h / 2 - 0.5f, d / 2 + 0.01f), {w / 2 - 0.14f, 0.6f, 0.02f}, 0.006f);
        // A cylinder stands along y, so 90 degrees about x points the knob at the viewer. At x =
        // 0.05 with a radius of 0.012 it ends at 0.062, clear of the raised panel that begins at
        // 0.07.
        cylinder(m, "brass", at(static_cast<float>(s) * 0.05f, h / 2, d / 2 + 0.03f, 90, 0, 0), 0.012f, 0.04f, 10, 0.004f);
    }
}

void shelves(Mesh& m) {
    const float w = 0.9f, h = 1.8f, d = 0.35f;
    for (int s = -1; s <= 1; s += 2) box(m, "wood", at(static_cast<float>(s) * (w / 2 - 0.01f), h / 2, 0), {0.02f, h, d}, 0.005f);
    box(m, "wood_dark", at(0, h / 2, -d / 2 + 0.005f), {w - 0.02f, h, 0.01f}, 0.002f);
    Seeded r(7);
    // The cover is picked by next() times 3.99 cut to a whole number, which keeps the index within
    // 0 to 3: a draw of 0.5 gives 1.995 and so the second cover. A change to the number of covers
    // needs that factor changed too.
    const char* covers[4] = {"book_red", "book_green", "book_blue", "fabric_white"};
    for (int k = 0; k < 5; ++k) {
        // Boards come at 0.04, 0.46, 0.88, 1.30 and 1.72. The clear space between two is 0.395,
        // and a book is at most 0.3 tall.
        const float y = 0.04f + static_cast<float>(k) * 0.42f;
        box(m, "wood", at(0, y, 0), {w - 0.04f, 0.025f, d - 0.01f}, 0.004f);
        // The fifth board is the top of the case and carries no books.
        if (k == 4) break;
        float x = -w / 2 + 0.05f;
        // Books start at -0.4 and the last may begin just short of 0.33. At its widest, 0.05, it
        // ends by 0.38, well inside the side board at 0.43. Each turn moves x on, by a book or a
        // gap, so the loop ends.
        while (x < w / 2 - 0.12f) {
            // Drawn before the test for a gap, so a gap uses up these two numbers as well. Moving
            // the test above them would change the books that follow.
            const float bw = r.range(0.025f, 0.05f), bh = r.range(0.2f, 0.3f);
            if (r.next() < 0.2f) {  // a gap
                x += 0.06f;
                continue;
            }
            // Sharp-edged: a bevel on every book would make the shelves the
            // heaviest model in the house for edges nobody sees.
            box(m, covers[static_cast<int>(r.next() * 3.99f)], at(x + bw / 2, y + 0.0125f + bh / 2, 0.01f),
                {bw, bh, r.range(0.16f, 0.22f)}, 0);
            x += bw + 0.004f;
        }
    }
}

void couch(Mesh& m) {
    const float w = 2.0f, d = 0.9f;
    box(m, "upholstery", at(0, 0.26f, 0.02f), {w - 0.3f, 0.26f, d - 0.1f}, 0.04f);  // base
    // Three seat cushions 0.56 apart and about 0.553 wide, which leaves a thin seam between them.
    // The outer ones reach 0.837 and sink into the arms, which begin at 0.8.
    for (int k = -1; k <= 1; ++k)
        box(m, "upholstery", at(static_cast<float>(k) * (w - 0.32f) / 3, 0.46f, 0.08f), {(w - 0.34f) / 3, 0.14f, d - 0.28f}, 0.05f);
    box(m, "upholstery", at(0, 0.58f, -d / 2 + 0.12f), {w - 0.04f, 0.6f, 0.22f}, 0.07f);  // back
    for (int s = -1; s <= 1; s += 2)
        box(m, "upholstery", at(static_cast<float>(s) * (w / 2 - 0.1f), 0.38f, 0.02f), {0.2f, 0.6f, d - 0.06f}, 0.07f);
    // The feet are under the arms and end at 0.09, one centimetre inside them, as the arms start
    // at 0.08.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            cylinder(m, "wood_dark", at(static_cast<float>(sx) * (w / 2 - 0.12f), 0.045f, static_cast<float>(sz) * (d / 2 - 0.12f)),
                     0.03f, 0.09f, 8);
}

void fridge(Mesh& m) {
    const float w = 0.7f, h = 1.8f, d = 0.68f;
    box(m, "enamel", at(0, h / 2, 0), {w, h, d - 0.04f}, 0.05f);
    // The upper door spans 0.72 to 1.78 and the lower one 0.06 to 0.70. The 2 cm between them is
    // what shows as the seam, since doors and body are all enamel.
    box(m, "enamel", at(0, 1.25f, d / 2 - 0.02f), {w - 0.02f, 1.06f, 0.05f}, 0.02f);  // doors
    box(m, "enamel", at(0, 0.38f, d / 2 - 0.02f), {w - 0.02f, 0.64f, 0.05f}, 0.02f);
    box(m, "steel", at(w / 2 - 0.08f, 1.0f, d / 2 + 0.03f), {0.025f, 0.28f, 0.03f}, 0.008f);
    box(m, "steel", at(w / 2 - 0.08f, 0.62f, d / 2 + 0.03f), {0.025f, 0.2f, 0.03f}, 0.008f);
    box(m, "black_plastic", at(0, 0.04f, d / 2 - 0.01f), {w - 0.1f, 0.05f, 0.02f}, 0.005f);  // grille
}

void television(Mesh& m) {
    // An old set on its cabinet legs: a deep case, a curved-looking screen.
    box(m, "wood_dark", at(0, 0.52f, 0), {0.72f, 0.54f, 0.48f}, 0.04f);
    // Each layer comes a little further forward than the one behind: the case ends at z = 0.24,
    // the surround at 0.245 and the screen at 0.253. Equal depths would make the faces flicker.
    // The shift to -0.06 leaves room for the knobs on the right.
    box(m, "black_plastic", at(-0.06f, 0.53f, 0.235f), {0.52f, 0.42f, 0.02f}, 0.03f);
    box(m, "screen", at(-0.06f, 0.53f, 0.248f), {0.46f, 0.36f, 0.01f}, 0.03f);
    for (int k = 0; k < 2; ++k)
        cylinder(m, "black_plastic", at(0.27f, 0.62f - static_cast<float>(k) * 0.12f, 0.25f, 90, 0, 0), 0.025f, 0.03f, 12, 0.006f);
    box(m, "black_plastic", at(0.27f, 0.36f, 0.245f), {0.1f, 0.08f, 0.01f}, 0.003f);  // speaker
    // The 6 degree tilts change sign with the corner, so the four legs mirror one another.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            box(m, "wood_dark", at(static_cast<float>(sx) * 0.3f, 0.12f, static_cast<float>(sz) * 0.18f, static_cast<float>(sz) * 6, 0,
                                   static_cast<float>(-sx) * 6),
                {0.035f, 0.26f, 0.035f}, 0.008f);
    // The rods rise to about 1.12, while the case ends at 0.79. They count in the bounds, so they
    // raise both the height listed for the model and the origin above the middle of the case.
    tube(m, "steel", at(0, 0.79f, -0.05f), {{0, 0, 0}, {-0.18f, 0.32f, 0}}, 0.005f, 6);  // antenna
    tube(m, "steel", at(0, 0.79f, -0.05f), {{0, 0, 0}, {0.16f, 0.33f, 0}}, 0.005f, 6);
    // Covers the point where both rods start.
    cylinder(m, "black_plastic", at(0, 0.8f, -0.05f), 0.05f, 0.03f, 12, 0.008f);
}

// A panelled leaf of w x h, `t` thick, centred on the place; handles on both faces.
void leaf(Mesh& m, const Place& p, float w, float h, float t) {
    // Takes a centre in the leaf's own axes, puts it through the place and hands on the same turn,
    // so the parts stay together wherever the leaf is set. The handle boxes below do the same by
    // hand.
    auto part = [&](V3 c, V3 size, const char* mat, float bevel) {
        box(m, mat, {p.apply(c), p.turn}, size, bevel);
    };
    part({0, 0, 0}, {w, h, t}, "wood", 0.008f);
    for (int face = -1; face <= 1; face += 2)
        for (int row = 0; row < 2; ++row) {
            // For a leaf 2.05 tall the upper panel spans 0.08 to 0.82 from the middle and the
            // lower one -0.84 to 0.02, leaving a rail of about 6 cm between. The panels start 1 mm
            // inside the face and stand 9 mm out of it.
            const float y = row == 0 ? h * 0.22f : -h * 0.2f;
            part({0, y, static_cast<float>(face) * (t / 2 + 0.004f)}, {w - 0.26f, row == 0 ? h * 0.36f : h * 0.42f, 0.01f},
                 "wood_dark", 0.004f);
        }
    for (int face = -1; face <= 1; face += 2) {
        // The lever's outer side is 0.04 from the face, so the handles set the depth of the
        // model's bounds: a leaf 0.045 thick comes out 0.125 deep. x isn't mirrored, so both
        // handles are at the +x edge.
        const float z = static_cast<float>(face) * (t / 2 + 0.03f);
        box(m, "brass", {p.apply({w / 2 - 0.08f, -0.05f, z}), p.turn}, {0.11f, 0.02f, 0.02f}, 0.008f);
        box(m, "brass", {p.apply({w / 2 - 0.06f, -0.05f, static_cast<float>(face) * (t / 2 + 0.015f)}), p.turn},
            {0.02f, 0.02f, 0.03f}, 0.006f);
        box(m, "brass", {p.apply({w / 2 - 0.06f, -0.1f, static_cast<float>(face) * (t / 2 + 0.004f)}), p.turn},
            {0.05f, 0.2f, 0.008f}, 0.003f);
    }
}

// The opening is w x h and the frame goes round it: jambs from 0.45 to 0.53, a lintel from 2.05 to
// 2.13. The leaf is made 1 cm smaller each way and centred, so 5 mm stay free on every side.
void door(Mesh& m) {
    const float w = 0.9f, h = 2.05f, f = 0.08f, depth = 0.16f;
    for (int s = -1; s <= 1; s += 2)
        box(m, "wood_dark", at(static_cast<float>(s) * (w / 2 + f / 2), (h + f) / 2, 0), {f, h + f, depth}, 0.01f);
    box(m, "wood_dark", at(0, h + f / 2, 0), {w + 2 * f, f, depth}, 0.01f);
    leaf(m, at(0, h / 2, 0), w - 0.01f, h - 0.01f, 0.045f);
}

// The full size of the opening in door(), without the 1 cm taken off there, and with no frame.
void doorLeaf(Mesh& m) { leaf(m, at(0, 0, 0), 0.9f, 2.05f, 0.045f); }

// The house's own wide doorways take a leaf of 1.6 x 2.2 m.
void doorLeafWide(Mesh& m) { leaf(m, at(0, 0, 0), 1.6f, 2.2f, 0.05f); }

void gate(Mesh& m) {
    // A board gate of 1.6 x 2.2 m: upright boards, two rails and a brace on
    // the back (-z), iron straps and a ring handle on the front.
    const float w = 1.6f, h = 2.2f;
    Seeded r(17);
    const int boards = 9;
    for (int k = 0; k < boards; ++k) {
        // Nine boards share 1.6 m, so the pitch is about 0.178 and the first is centred at -0.711.
        // Each board is cut 8 mm narrower than that, which leaves a slit between neighbours.
        const float bw = w / boards, x = -w / 2 + bw * (static_cast<float>(k) + 0.5f);
        // The first board stays at full height, so the bounds keep their 2.2 m whatever is drawn
        // for the others. Moving a board down by half of what it loses keeps its foot in place:
        // 0.04 shorter gives -1.10 to 1.06.
        const float shorter = k == 0 ? 0 : r.range(0, 0.04f);  // worn tops; the bottoms stay level
        // Laid along x and stood up, so the grain runs up the board.
        box(m, "fence_wood", at(x, -shorter / 2, 0.0f, 0, 0, 90), {h - shorter, bw - 0.008f, 0.035f}, 0.006f);
    }
    for (float y : {-0.75f, 0.75f}) box(m, "fence_wood", at(0, y, -0.03f), {w - 0.04f, 0.14f, 0.03f}, 0.008f);
    // Tilted by 40 degrees, the 2 m brace has its ends at about y = 0.77 and -0.77, on the rails
    // at 0.75 and -0.75. It is 2 mm thinner than the rails, so their faces don't coincide where
    // they cross.
    box(m, "fence_wood", at(0, 0, -0.03f, 0, 0, 40), {0.12f, 2.0f, 0.028f}, 0.008f);
    for (float y : {-0.75f, 0.75f}) box(m, "dark_metal", at(0, y, 0.022f), {w - 0.1f, 0.05f, 0.008f}, 0.002f);
    // A full circle whose centre is 0.05 below the place, so the ring hangs from the small plate
    // added next.
    tube(m, "dark_metal", at(w / 2 - 0.16f, 0, 0.032f), arc({0, -0.05f, 0}, 0.05f, 0, 360, 16), 0.007f, 6);
    box(m, "dark_metal", at(w / 2 - 0.16f, 0.01f, 0.024f), {0.04f, 0.04f, 0.012f}, 0.003f);
}

void brick(Mesh& m) {
    // An old brick of the house's loose kind, its corners worn.
    box(m, "brick_red", at(0, 0, 0), {0.22f, 0.07f, 0.105f}, 0.01f);
}

void scarecrow(Mesh& m) {
    // About 2 m: a pole and a cross-bar under a stuffed coat, a sack head
    // and a hat; straw at the cuffs and the hem.
    cylinder(m, "bark", at(0, 0.85f, -0.06f), 0.035f, 1.7f, 8);
    cylinder(m, "bark", at(0, 1.45f, -0.06f, 0, 0, 90), 0.03f, 1.5f, 8);
    // The pairs are radius and height, from bottom to top, and start and end at radius 0 so that
    // the shape is closed. The coat spans 0.70 to 1.52, and the straw at the hem reaches 4 cm up
    // into it.
    lathe(m, "coat", at(0, 1.12f, 0), {{0, -0.42f}, {0.24f, -0.4f}, {0.22f, 0}, {0.25f, 0.28f}, {0.16f, 0.38f}, {0, 0.4f}}, 10, 0.6f);
    for (int s = -1; s <= 1; s += 2) {
        tube(m, "coat", at(0, 0, 0), {{static_cast<float>(s) * 0.16f, 1.45f, 0}, {static_cast<float>(s) * 0.62f, 1.43f, 0}}, 0.07f, 8);
        lathe(m, "straw", at(static_cast<float>(s) * 0.7f, 1.43f, 0, 0, 0, static_cast<float>(s) * 90), {{0, -0.06f}, {0.06f, -0.05f}, {0.09f, 0.06f}, {0, 0.07f}}, 8);
    }
    lathe(m, "straw", at(0, 0.66f, 0), {{0, -0.08f}, {0.14f, -0.07f}, {0.22f, 0.06f}, {0, 0.08f}}, 10, 0.6f);
    // The sack begins at 1.57, above the coat's top at 1.52. The pole, which goes on to 1.7,
    // bridges that gap as a neck.
    lathe(m, "sack", at(0, 1.72f, 0), egg(0.13f, 0.3f), 12, 0.95f);
    for (int s = -1; s <= 1; s += 2) box(m, "dark_metal", at(static_cast<float>(s) * 0.045f, 1.75f, 0.12f), {0.03f, 0.03f, 0.01f}, 0.004f);
    box(m, "dark_metal", at(0, 1.66f, 0.12f), {0.09f, 0.012f, 0.01f}, 0.003f);  // the stitched mouth
    cylinder(m, "hat", at(0, 1.86f, 0), 0.26f, 0.02f, 16, 0.005f);
    lathe(m, "hat", at(0, 1.94f, 0), {{0, -0.07f}, {0.13f, -0.07f}, {0.12f, 0.06f}, {0, 0.08f}}, 14);
}

void windowFrame(Mesh& m) {
    const float w = 1.2f, h = 1.2f, f = 0.07f, d = 0.12f;
    for (int s = -1; s <= 1; s += 2) {
        box(m, "paint_white", at(static_cast<float>(s) * (w / 2 - f / 2), 0, 0), {f, h, d}, 0.008f);
        box(m, "paint_white", at(0, static_cast<float>(s) * (h / 2 - f / 2), 0), {w, f, d}, 0.008f);
    }
    box(m, "paint_white", at(0, 0, 0), {w - 2 * f, 0.04f, 0.05f}, 0.005f);  // glazing bars
    box(m, "paint_white", at(0, 0, 0), {0.04f, h - 2 * f, 0.05f}, 0.005f);
    // The sill hangs 4 cm below the 1.2 m square and stands out in front, so the bounds are 1.3 x
    // 1.24 x 0.22. Centring on those moves the frame up by 0.02 and back by 0.04: the middle of
    // the panes is not the model's origin.
    box(m, "paint_white", at(0, -h / 2 - 0.02f, 0.04f), {w + 0.1f, 0.04f, d + 0.1f}, 0.008f);  // sill
}

void stairs(Mesh& m) {
    // Ten steps of 0.2 m rising toward -z, between two stringers.
    const int n = 10;
    const float w = 1.0f, rise = 0.2f, run = 0.28f;
    const float len = run * n;
    for (int k = 0; k < n; ++k) {
        const float z = len / 2 - run * (static_cast<float>(k) + 0.5f);
        // The 0.02 taken off is half the tread's thickness, so the walking surface is exactly at
        // 0.2 times the step's number and the last one at 2.0.
        box(m, "wood", at(0, rise * static_cast<float>(k + 1) - 0.02f, z - 0.01f), {w - 0.1f, 0.04f, run + 0.03f}, 0.008f);
        // Fills the height from the tread below to the underside of this one: 0 to 0.16 for the
        // first step, 0.2 to 0.36 for the second.
        box(m, "wood_dark", at(0, rise * static_cast<float>(k) + rise / 2 - 0.02f, z + run / 2 - 0.01f), {w - 0.1f, rise - 0.04f, 0.02f},
            0.003f);
    }
    // Pairs of z and y. The upper edge climbs from 0.25 at the foot to 2.05 at the head, 5 cm
    // above the last tread.
    const Outline stringer{{len / 2, 0}, {len / 2, 0.25f}, {-len / 2, rise * n + 0.05f}, {-len / 2, rise * n - 0.35f}};
    for (int s = -1; s <= 1; s += 2) {
        // The outline lies in the y-z plane: extruded along x.
        Outline yz;
        // The turn of 90 degrees about y takes the outline's +x to -z. Negating the first number
        // beforehand cancels that, so the foot ends up at +z like the first step.
        for (const auto& q : stringer) yz.push_back({-q[0], q[1]});
        // Each stringer fills 0.45 to 0.5 from the middle, and the treads are 0.9 wide, so they
        // fit exactly between the two.
        extrude(m, "wood_dark", at(static_cast<float>(s) * (w / 2 - 0.025f), 0, 0, 0, 90, 0), yz, 0.05f);
    }
}

void key(Mesh& m) {
    // Lying along x: the bow at -x, the bit at +x, bit teeth down.
    tube(m, "brass", at(-0.03f, 0, 0), arc({0, 0, 0}, 0.014f, 0, 360, 20), 0.004f, 8);
    // Runs from x = -0.023 to 0.047. The ring's right side is at -0.016, so the shaft passes
    // through it and the two look joined.
    cylinder(m, "brass", at(0.012f, 0, 0, 0, 0, 90), 0.0035f, 0.07f, 10);
    box(m, "brass", at(0.038f, -0.008f, 0), {0.018f, 0.013f, 0.003f}, 0.001f);
    box(m, "brass", at(0.027f, -0.006f, 0), {0.005f, 0.009f, 0.003f}, 0.001f);
    cylinder(m, "brass", at(-0.012f, 0, 0, 0, 0, 90), 0.005f, 0.008f, 10, 0.001f);
}

void crowbar(Mesh& m) {
    // Along x; the hooked claw at -x, the flat end at +x, bent up a little.
    cylinder(m, "paint_red", at(0, 0, 0, 0, 0, 90), 0.011f, 0.62f, 6);
    // The arc's centre is 0.04 above the bar's end, so at -90 degrees it starts exactly at that
    // end. It sweeps 160 degrees round the left side and stops near (-0.324, 0.078), where the
    // claw's box takes over.
    tube(m, "paint_red", at(-0.31f, 0.04f, 0), arc({0, 0, 0}, 0.04f, -90, -250, 8), 0.011f, 6);
    box(m, "steel", at(-0.33f, 0.07f, 0, 0, 0, -30), {0.05f, 0.016f, 0.024f}, 0.004f);
    box(m, "steel", at(0.33f, 0.012f, 0, 0, 0, 20), {0.07f, 0.01f, 0.026f}, 0.003f);
}

void hammer(Mesh& m) {
    // The handle up y, the head across x at the top.
    box(m, "wood", at(0, 0.15f, 0), {0.03f, 0.3f, 0.022f}, 0.009f);
    // A sleeve 6 mm larger than the handle each way, so the rubber lies outside the wood.
    box(m, "rubber", at(0, 0.06f, 0), {0.036f, 0.12f, 0.028f}, 0.01f);
    cylinder(m, "steel", at(0.03f, 0.31f, 0, 0, 0, 90), 0.014f, 0.07f, 12, 0.003f);
    box(m, "steel", at(-0.03f, 0.31f, 0), {0.06f, 0.024f, 0.024f}, 0.004f);
    box(m, "steel", at(-0.068f, 0.3f, 0, 0, 0, -20), {0.03f, 0.018f, 0.022f}, 0.004f);
}

void shovel(Mesh& m) {
    cylinder(m, "wood", at(0, 0.55f, 0), 0.018f, 0.8f, 10);
    // Going from 180 down to 0 takes the arc over the top. Its ends are at y = 0.98, where the
    // cross-bar joins them.
    tube(m, "wood", at(0, 0.98f, 0), arc({0, 0, 0}, 0.055f, 180, 0, 10), 0.012f, 6);  // D grip
    cylinder(m, "wood", at(0, 0.98f, 0, 0, 0, 90), 0.014f, 0.12f, 8);
    cylinder(m, "steel", at(0, 0.16f, 0), 0.024f, 0.1f, 10);
    // The blade's top at 0.12 is inside the steel socket, which spans 0.11 to 0.21 and also takes
    // in the shaft's lower end at 0.15.
    const Outline blade{{-0.11f, 0.12f}, {0.11f, 0.12f}, {0.11f, -0.1f}, {0.06f, -0.17f}, {0, -0.2f}, {-0.06f, -0.17f}, {-0.11f, -0.1f}};
    extrude(m, "rust", at(0, 0, 0), blade, 0.006f);
}

void plank(Mesh& m) { box(m, "wood", at(0, 0, 0), {1.2f, 0.025f, 0.15f}, 0.004f); }

void padlock(Mesh& m) {
    box(m, "brass", at(0, 0, 0), {0.06f, 0.05f, 0.022f}, 0.007f);
    // The upper half of a circle. It ends at x = 0.02 and -0.02, 0.012 above the body, and the two
    // straight tubes carry on from there to 4 mm inside the brass.
    tube(m, "steel", at(0, 0.025f, 0), arc({0, 0.012f, 0}, 0.02f, 0, 180, 12), 0.0045f, 8);
    tube(m, "steel", at(0, 0.025f, 0), {{0.02f, -0.004f, 0}, {0.02f, 0.012f, 0}}, 0.0045f, 8);
    tube(m, "steel", at(0, 0.025f, 0), {{-0.02f, -0.004f, 0}, {-0.02f, 0.012f, 0}}, 0.0045f, 8);
    cylinder(m, "black_plastic", at(0, -0.006f, 0.011f, 90, 0, 0), 0.005f, 0.003f, 10);
}

void pistol(Mesh& m) {
    // The barrel along +z.
    box(m, "dark_metal", at(0, 0.055f, 0.03f), {0.03f, 0.032f, 0.19f}, 0.005f);   // slide
    box(m, "dark_metal", at(0, 0.03f, 0.035f), {0.026f, 0.02f, 0.16f}, 0.004f);    // frame
    // A black disc 1 mm inside the front of the slide and 3 mm out of it: it stands for the bore,
    // as no hole is cut.
    cylinder(m, "black_plastic", at(0, 0.055f, 0.126f, 90, 0, 0), 0.006f, 0.004f, 10);  // muzzle
    box(m, "black_plastic", at(0, -0.03f, -0.04f, -15, 0, 0), {0.028f, 0.11f, 0.045f}, 0.008f);  // grip
    // The lower half of a circle, turned about y so that the guard lies along the barrel and not
    // across it.
    tube(m, "dark_metal", at(0, 0.005f, 0.02f, 0, 90, 0), arc({0, 0, 0}, 0.018f, 180, 360, 8), 0.003f, 6);
    box(m, "dark_metal", at(0, 0.012f, 0.015f, 15, 0, 0), {0.005f, 0.02f, 0.006f}, 0.002f);  // trigger
}

void rifle(Mesh& m) {
    // The barrel along +z.
    box(m, "wood", at(0, 0, -0.3f, 8, 0, 0), {0.04f, 0.11f, 0.34f}, 0.012f);  // stock
    box(m, "wood", at(0, 0.01f, 0.06f), {0.045f, 0.06f, 0.42f}, 0.01f);       // fore-end
    box(m, "dark_metal", at(0, 0.045f, -0.08f), {0.04f, 0.04f, 0.2f}, 0.006f);  // receiver
    // Goes from the receiver's front at z = 0.02 to 0.58. The fore-end stops at 0.27, so the last
    // 31 cm are bare.
    cylinder(m, "dark_metal", at(0, 0.05f, 0.3f, 90, 0, 0), 0.009f, 0.56f, 10);
    cylinder(m, "dark_metal", at(0, 0.1f, -0.06f, 90, 0, 0), 0.014f, 0.22f, 12, 0.003f);  // scope
    tube(m, "dark_metal", at(0, -0.02f, -0.1f, 0, 90, 0), arc({0, 0, 0}, 0.022f, 180, 360, 8), 0.003f, 6);
    box(m, "dark_metal", at(0, -0.045f, -0.04f), {0.02f, 0.05f, 0.03f}, 0.004f);  // magazine
}

void grave(Mesh& m) {
    Seeded r(11);
    // The bevel takes 0.11 of the 0.13 half height, which rounds the box into a mound. Its top is
    // at 0.25, and the clods, centred at 0.24, rise 2 cm above it.
    box(m, "dirt", at(0, 0.12f, 0), {0.95f, 0.26f, 1.9f}, 0.11f);
    for (int k = 0; k < 6; ++k)
        box(m, "dirt", at(r.range(-0.35f, 0.35f), 0.24f, r.range(-0.8f, 0.8f), 0, r.range(0, 90), 0),
            {r.range(0.12f, 0.25f), 0.06f, r.range(0.12f, 0.25f)}, 0.03f);
}

void gravestone(Mesh& m) {
    Outline top;
    top.push_back({-0.28f, 0});
    top.push_back({0.28f, 0});
    // The arc goes from the right shoulder at (0.28, 0.62) over the top at 0.9 to the left
    // shoulder, continuing the outline from the two bottom corners.
    for (int k = 0; k <= 12; ++k) {
        const float a = static_cast<float>(k) / 12 * kPi;
        top.push_back({0.28f * std::cos(a), 0.62f + 0.28f * std::sin(a)});
    }
    extrude(m, "stone", at(0, 0.12f, 0), top, 0.12f);
    box(m, "stone", at(0, 0.06f, 0.02f), {0.72f, 0.12f, 0.3f}, 0.02f);
    // The slab's face is at z = 0.06 and the strips fill 0.059 to 0.065. They are dark pieces laid
    // on the stone, as nothing is cut into it.
    box(m, "stone_dark", at(0, 0.62f, 0.062f), {0.3f, 0.04f, 0.006f}, 0.002f);  // carved lines
    box(m, "stone_dark", at(0, 0.52f, 0.062f), {0.22f, 0.025f, 0.006f}, 0.002f);
    box(m, "stone_dark", at(0, 0.8f, 0.062f), {0.03f, 0.16f, 0.006f}, 0.002f);
    box(m, "stone_dark", at(0, 0.83f, 0.062f), {0.1f, 0.03f, 0.006f}, 0.002f);
}

void fence(Mesh& m) {
    // A 2 m section along x: two posts, two rails, pickets.
    for (int s = -1; s <= 1; s += 2) box(m, "fence_wood", at(static_cast<float>(s) * 0.96f, 0.55f, 0), {0.08f, 1.1f, 0.08f}, 0.01f);
    // The rails are the full 2 m, and the posts' outer sides are at 1.0 as well, so sections set 2
    // m apart meet end to end.
    for (float y : {0.3f, 0.8f}) box(m, "fence_wood", at(0, y, -0.06f), {2.0f, 0.07f, 0.03f}, 0.006f);
    Seeded r(5);
    for (int k = 0; k < 11; ++k) {
        // Eleven pickets from -0.84 to 0.84. The height is drawn here and the lean in the call
        // below, so a new draw between them would change the pickets after it.
        const float x = -0.84f + static_cast<float>(k) * 0.168f, h = 0.92f + r.range(-0.03f, 0.03f);
        // Flat at the foot and pointed at the top, with shoulders 6 cm below the tip.
        Outline picket{{-0.04f, 0}, {0.04f, 0}, {0.04f, h - 0.06f}, {0, h}, {-0.04f, h - 0.06f}};
        extrude(m, "fence_wood", at(x, 0.04f, -0.035f, 0, 0, r.range(-1.5f, 1.5f)), picket, 0.02f);
    }
}

void car(Mesh& m) {
    // A small old saloon, its nose toward +z.
    const float w = 1.7f, l = 4.1f;
    box(m, "car_paint", at(0, 0.58f, 0), {w, 0.56f, l}, 0.12f);
    // The cabin: glass all round under a painted roof, a trapezoid in the
    // z-y plane extruded across x.
    const Outline cabin{{-1.2f, 0}, {1.0f, 0}, {0.55f, 0.5f}, {-0.9f, 0.5f}};
    extrude(m, "glass", at(0, 0.84f, -0.15f, 0, -90, 0), cabin, w - 0.16f);
    box(m, "car_paint", at(0, 1.36f, -0.325f), {w - 0.12f, 0.05f, 1.5f}, 0.02f);
    // The pillars follow the cabin's edges, so they change with its outline. The windscreen goes
    // back 0.45 over a rise of 0.5, which gives 42 degrees and a length of 0.67; the rear edge
    // goes 0.3 over 0.5, hence 31 degrees and 0.58. The middle one stands upright.
    for (int s = -1; s <= 1; s += 2)
        for (float z : {0.625f, -1.2f, -0.325f})  // pillars
            box(m, "car_paint", at(static_cast<float>(s) * (w / 2 - 0.075f), 1.09f, z, z > 0 ? -42.0f : (z < -1 ? 31.0f : 0), 0, 0),
                {0.05f, z > 0 ? 0.67f : (z < -1 ? 0.58f : 0.5f), 0.07f}, 0.015f);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) {
            // The height equals the tyre's radius, so the wheels touch the ground at y = 0. The 90
            // degrees about z lay the axle across the car.
            const Place wheel = at(static_cast<float>(sx) * (w / 2 - 0.1f), 0.32f, static_cast<float>(sz) * 1.3f, 0, 0, 90);
            cylinder(m, "rubber", wheel, 0.32f, 0.2f, 18, 0.05f);
            cylinder(m, "chrome", at(static_cast<float>(sx) * (w / 2 - 0.0f), 0.32f, static_cast<float>(sz) * 1.3f, 0, 0, 90), 0.14f,
                     0.03f, 14, 0.01f);
        }
    for (int s = -1; s <= 1; s += 2) {
        cylinder(m, "headlight", at(static_cast<float>(s) * 0.58f, 0.66f, l / 2 - 0.02f, 90, 0, 0), 0.09f, 0.06f, 14, 0.01f);
        box(m, "tail_light", at(static_cast<float>(s) * 0.6f, 0.68f, -l / 2 + 0.01f), {0.22f, 0.1f, 0.04f}, 0.01f);
    }
    // The bumpers stand out past the body, so the bounds come to 1.74 x 4.22 m and not the w x l
    // above.
    box(m, "chrome", at(0, 0.38f, l / 2 + 0.02f), {w + 0.04f, 0.1f, 0.08f}, 0.03f);  // bumpers
    box(m, "chrome", at(0, 0.38f, -l / 2 - 0.02f), {w + 0.04f, 0.1f, 0.08f}, 0.03f);
    box(m, "black_plastic", at(0, 0.58f, l / 2 + 0.005f), {0.6f, 0.16f, 0.02f}, 0.01f);  // grille
}

void tree(Mesh& m) {
    Seeded r(3);
    lathe(m, "bark", at(0, 0, 0), {{0, 0}, {0.24f, 0}, {0.17f, 0.4f}, {0.13f, 1.6f}, {0.09f, 2.6f}, {0.05f, 3.4f}, {0, 3.5f}}, 10);
    for (int k = 0; k < 5; ++k) {
        // Each branch is turned 137.5 degrees from the one before, the golden angle, so none of
        // the five is right above another.
        const float y = 1.6f + static_cast<float>(k) * 0.38f, a = static_cast<float>(k) * 137.5f;
        const float c = std::cos(a * kPi / 180), s = std::sin(a * kPi / 180), reach = r.range(0.6f, 1.0f);
        tube(m, "bark", at(0, 0, 0), {{0, y, 0}, {c * reach * 0.5f, y + 0.3f, s * reach * 0.5f}, {c * reach, y + 0.55f, s * reach}},
             0.045f, 6);
    }
    for (int k = 0; k < 9; ++k) {
        // The same golden angle in radians. The first clump is set at the middle of the crown, at
        // 3.6, where it hides the tip of the trunk at 3.5; the others are spread around it.
        const float a = static_cast<float>(k) * 2.4f, rr = k == 0 ? 0 : r.range(0.5f, 1.0f);
        const float y = k == 0 ? 3.6f : r.range(2.3f, 3.5f), size = r.range(0.6f, 0.9f);
        Outline clump;
        for (int i = 0; i <= 6; ++i) {
            const float t = static_cast<float>(i) / 6 * kPi;
            // Half an ellipse, closed at both ends and a fifth flatter than it is wide: a size of
            // 0.9 gives a clump 1.8 across and 1.44 tall before lathe's last factor.
            clump.push_back({size * std::sin(t), -size * 0.8f * std::cos(t)});
        }
        lathe(m, "leaves", at(rr * std::cos(a), y, rr * std::sin(a), 0, r.range(0, 90), 0), clump, 9, r.range(0.8f, 1.0f));
    }
}

// The figures' parts: each a model of its own, jointed in their prefabs.
void mannequinHead(Mesh& m) {
    // The writer centres each part on its own bounds. Here they go from the neck's end at -0.16 to
    // the crown at 0.15, so the origin is at -0.005. A longer neck would move the head in the
    // prefabs that use it.
    lathe(m, "mannequin", at(0, 0.03f, 0), egg(0.085f, 0.24f), 14, 1.05f);
    cylinder(m, "mannequin", at(0, -0.12f, 0), 0.045f, 0.08f, 10);
}
void mannequinTorso(Mesh& m) {
    lathe(m, "mannequin", at(0, 0, 0),
          {{0, -0.33f}, {0.15f, -0.32f}, {0.17f, -0.22f}, {0.13f, -0.04f}, {0.17f, 0.14f}, {0.2f, 0.26f}, {0.12f, 0.33f}, {0, 0.34f}}, 14,
          0.6f);
    cylinder(m, "wood_dark", at(0, -0.36f, 0), 0.02f, 0.06f, 8);  // the stand's socket
}
void mannequinArm(Mesh& m) {
    // The last points are close together, so the shoulder ends in a dome. The hand below starts at
    // -0.31, covering the wrist's end at -0.32.
    lathe(m, "mannequin", at(0, 0, 0), {{0, -0.32f}, {0.03f, -0.31f}, {0.035f, -0.05f}, {0.045f, 0.22f}, {0.05f, 0.29f}, {0.04f, 0.32f}, {0.022f, 0.335f}, {0, 0.34f}}, 10);
    lathe(m, "mannequin", at(0, -0.36f, 0.01f), egg(0.035f, 0.1f), 8, 0.5f);  // hand
}
void mannequinLeg(Mesh& m) {
    lathe(m, "mannequin", at(0, 0, 0), {{0, -0.42f}, {0.04f, -0.41f}, {0.045f, -0.1f}, {0.06f, 0.1f}, {0.075f, 0.36f}, {0.065f, 0.4f}, {0.04f, 0.425f}, {0, 0.435f}}, 10);
    // Reaches from z = -0.05 to 0.15, so the toes point to the front, and takes in the leg's lower
    // end at -0.42.
    box(m, "mannequin", at(0, -0.43f, 0.05f), {0.08f, 0.05f, 0.2f}, 0.02f);  // foot
}
void mannequinStand(Mesh& m) {
    cylinder(m, "wood_dark", at(0, 0.02f, 0), 0.25f, 0.04f, 20, 0.01f);
    // The pole starts at 0.02, halfway into the base, which is 0.04 thick.
    cylinder(m, "steel", at(0, 0.5f, 0), 0.015f, 0.96f, 8);
}

void enemyHead(Mesh& m) {
    lathe(m, "enemy_skin", at(0, 0.02f, 0), egg(0.095f, 0.27f), 14, 1.1f);
    for (int s = -1; s <= 1; s += 2)  // deep-set eyes that catch the torch
        lathe(m, "enemy_eye", at(static_cast<float>(s) * 0.035f, 0.04f, 0.085f), egg(0.016f, 0.022f), 8, 0.5f);
    // Wider than the head, 0.11 to each side against about 0.095, so the cloth encloses the jaw.
    // The eyes at y = 0.04 stay above its edge at 0.02.
    box(m, "enemy_cloth", at(0, -0.04f, -0.02f), {0.22f, 0.12f, 0.2f}, 0.05f);  // hood at the neck
}
void enemyTorso(Mesh& m) {
    lathe(m, "enemy_cloth", at(0, 0, 0),
          {{0, -0.38f}, {0.19f, -0.37f}, {0.2f, -0.2f}, {0.16f, 0}, {0.2f, 0.2f}, {0.23f, 0.3f}, {0.1f, 0.38f}, {0, 0.39f}}, 12, 0.62f);
    Seeded r(13);
    // The strips span about -0.50 to -0.36 and the torso ends at -0.38, so their upper ends are
    // hidden inside the cloth.
    for (int k = 0; k < 5; ++k)  // torn strips hanging from the hem
        box(m, "enemy_cloth", at(r.range(-0.15f, 0.15f), -0.43f, r.range(-0.08f, 0.08f), 0, r.range(0, 180), r.range(-8, 8)),
            {0.06f, 0.14f, 0.01f}, 0.003f);
}
void enemyArm(Mesh& m) {
    lathe(m, "enemy_cloth", at(0, 0.1f, 0), {{0, -0.25f}, {0.045f, -0.24f}, {0.05f, 0.2f}, {0.055f, 0.25f}, {0.045f, 0.275f}, {0.025f, 0.29f}, {0, 0.295f}}, 10);
    // The forearm's top, at -0.10, is 5 cm up the sleeve, which ends at -0.15.
    lathe(m, "enemy_skin", at(0, -0.22f, 0), {{0, -0.14f}, {0.025f, -0.13f}, {0.032f, 0.1f}, {0, 0.12f}}, 8);
    // The fingers are 12 mm apart with a radius of 6 mm, so neighbours just touch. They start
    // inside the hand at -0.34 and bend forward to z = 0.03.
    for (int k = -1; k <= 1; ++k)  // long fingers
        tube(m, "enemy_skin", at(static_cast<float>(k) * 0.012f, -0.36f, 0.0f), {{0, 0.02f, 0}, {0, -0.04f, 0.01f}, {0, -0.08f, 0.03f}},
             0.006f, 5);
}
void enemyLeg(Mesh& m) {
    lathe(m, "enemy_cloth", at(0, 0, 0), {{0, -0.46f}, {0.05f, -0.45f}, {0.055f, -0.1f}, {0.07f, 0.2f}, {0.08f, 0.4f}, {0.07f, 0.44f}, {0.045f, 0.465f}, {0, 0.475f}}, 10);
    box(m, "enemy_skin", at(0, -0.48f, 0.05f), {0.08f, 0.05f, 0.22f}, 0.02f);
}

}  // namespace

// Built once, on the first call, and handed out by reference. A name here is at once the .glb's
// file name, the entry in models.json and what the command line accepts, and the order is that of
// models.json. An old .glb left in content/models after a renaming makes generators_test.cpp fail.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        {"bed", bed},
        {"table", table},
        {"chair", chair},
        {"wardrobe", wardrobe},
        {"shelves", shelves},
        {"couch", couch},
        {"fridge", fridge},
        {"television", television},
        {"door", door},
        {"door_leaf", doorLeaf},
        {"door_leaf_wide", doorLeafWide},
        {"gate", gate},
        {"window_frame", windowFrame},
        {"stairs", stairs},
        {"key", key},
        {"crowbar", crowbar},
        {"hammer", hammer},
        {"shovel", shovel},
        {"plank", plank},
        {"brick", brick},
        {"padlock", padlock},
        {"pistol", pistol},
        {"rifle", rifle},
        {"grave", grave},
        {"gravestone", gravestone},
        {"fence", fence},
        {"car", car},
        {"tree", tree},
        {"scarecrow", scarecrow},
        {"mannequin_head", mannequinHead},
        {"mannequin_torso", mannequinTorso},
        {"mannequin_arm", mannequinArm},
        {"mannequin_leg", mannequinLeg},
        {"mannequin_stand", mannequinStand},
        {"enemy_head", enemyHead},
        {"enemy_torso", enemyTorso},
        {"enemy_arm", enemyArm},
        {"enemy_leg", enemyLeg},
    };
    return all;
}

// Base colour (times the texture, where there is one), texture and the
// metres one repeat covers.
const std::vector<Material>& materials() {
    // Recipes name these as plain strings, so a misspelt one shows up only when toGltf looks it
    // up. wood and wood_dark use the same picture at the same scale and differ in tint alone. The
    // screen, the two lamps and enemy_eye give a fifth value, the emissive colour, which shows
    // without any light on them.
    static const std::vector<Material> all = {
        {"wood", {0.95f, 0.85f, 0.75f}, "wood_planks", 0.8f},
        {"wood_dark", {0.55f, 0.42f, 0.34f}, "wood_planks", 0.8f},
        {"fence_wood", {0.8f, 0.76f, 0.7f}, "wood_planks", 1.0f},
        {"fabric_white", {0.86f, 0.84f, 0.78f}, "", 1},
        {"fabric_red", {0.55f, 0.14f, 0.12f}, "", 1},
        {"upholstery", {1, 1, 1}, "fabric", 0.3f},
        {"book_red", {0.5f, 0.12f, 0.1f}, "", 1},
        {"book_green", {0.16f, 0.3f, 0.2f}, "", 1},
        {"book_blue", {0.15f, 0.2f, 0.38f}, "", 1},
        {"enamel", {0.88f, 0.88f, 0.84f}, "", 1},
        {"paint_white", {0.86f, 0.85f, 0.8f}, "", 1},
        {"paint_red", {0.62f, 0.1f, 0.07f}, "", 1},
        {"car_paint", {0.4f, 0.12f, 0.1f}, "", 1},
        {"rust", {1, 1, 1}, "metal_rust", 0.3f},
        {"steel", {0.6f, 0.61f, 0.64f}, "", 1},
        {"chrome", {0.78f, 0.78f, 0.8f}, "", 1},
        {"dark_metal", {0.16f, 0.16f, 0.18f}, "", 1},
        {"brass", {0.85f, 0.66f, 0.28f}, "", 1},
        {"black_plastic", {0.08f, 0.08f, 0.09f}, "", 1},
        {"rubber", {0.05f, 0.05f, 0.05f}, "", 1},
        {"screen", {0.12f, 0.16f, 0.15f}, "", 1, {0.02f, 0.03f, 0.03f}},
        {"glass", {0.12f, 0.16f, 0.2f}, "", 1},
        {"headlight", {0.95f, 0.92f, 0.8f}, "", 1, {0.25f, 0.24f, 0.2f}},
        {"tail_light", {0.7f, 0.05f, 0.04f}, "", 1, {0.15f, 0.01f, 0.01f}},
        {"stone", {0.72f, 0.72f, 0.74f}, "concrete", 0.8f},
        {"brick_red", {1, 1, 1}, "brick", 0.5f},
        {"coat", {0.36f, 0.3f, 0.22f}, "", 1},
        {"straw", {0.8f, 0.68f, 0.36f}, "", 1},
        {"sack", {0.7f, 0.6f, 0.44f}, "", 1},
        {"hat", {0.2f, 0.17f, 0.14f}, "", 1},
        {"stone_dark", {0.3f, 0.3f, 0.32f}, "", 1},
        {"dirt", {0.9f, 0.85f, 0.8f}, "dirt", 1.0f},
        {"bark", {0.45f, 0.36f, 0.3f}, "wood_planks", 0.5f},
        {"leaves", {0.45f, 0.55f, 0.38f}, "grass", 0.8f},
        {"mannequin", {0.86f, 0.8f, 0.7f}, "", 1},
        {"enemy_skin", {0.42f, 0.4f, 0.36f}, "", 1},
        {"enemy_cloth", {0.45f, 0.42f, 0.4f}, "fabric", 0.3f},
        {"enemy_eye", {0.9f, 0.85f, 0.6f}, "", 1, {0.35f, 0.3f, 0.15f}},
    };
    return all;
}

}  // namespace modelgen
