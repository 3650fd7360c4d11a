// Lays a fixed table of UI texts out and prints where each one's ink lands in
// its box, one line a case:
//   name inkMinX inkMinY inkMaxX inkMaxY
// (box pixels, inclusive; "-" when nothing was drawn). Built natively and for
// the browser, so tools/web_test.sh can check that both builds' text lands in
// the same places.
#include "engine/text/text_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace dusk::text;

namespace {

struct Case {
    const char* name;
    const char* text;
    float size;
    HAlign align;
    VAlign valign;
    float w, h;
    bool rich = false;
};

const Case kCases[] = {
    {"play-button", "Play", 40, HAlign::Center, VAlign::Middle, 300, 80},
    {"title", "Duskhouse", 64, HAlign::Center, VAlign::Top, 600, 120},
    {"left-small", "Settings and sound", 18, HAlign::Left, VAlign::Top, 400, 40},
    {"right-bottom", "Level 3", 24, HAlign::Right, VAlign::Bottom, 200, 60},
    {"wrapped", "The door is locked. Find the red key upstairs.", 24, HAlign::Left, VAlign::Top, 220, 200},
    {"wrapped-center", "You hear footsteps behind the kitchen door", 20, HAlign::Center, VAlign::Middle, 180, 160},
    {"breaks", "One\nTwo\nThree", 30, HAlign::Center, VAlign::Middle, 200, 200},
    {"rich", "<b>Bold</b> and <i>slanted</i> and <size=40>big</size>", 20, HAlign::Left, VAlign::Top, 500, 80, true},
    {"digits", "00:59  120%", 28, HAlign::Center, VAlign::Middle, 240, 50},
    {"accents", "Zamanlay\xc4\xb1\x63\xc4\xb1 \xc3\xa9t\xc3\xa9", 26, HAlign::Left, VAlign::Middle, 400, 50},
};

}  // namespace

int main(int argc, char** argv) {
    // The browser build in node reads the font folder named here.
    if (argc > 1) setenv("DUSK_FONTS", argv[1], 1);
    TextOpenResult open = TextRenderer::open();
    if (!open.renderer) {
        std::fprintf(stderr, "textmeasure: %s\n", open.error.c_str());
        return 1;
    }
    for (const Case& c : kCases) {
        TextStyle style;
        style.size = c.size;
        style.align = c.align;
        style.valign = c.valign;
        style.rich = c.rich;
        Bitmap b = open.renderer->layout(c.text, style, c.w, c.h);
        if (!b.error.empty()) {
            std::fprintf(stderr, "textmeasure: %s: %s\n", c.name, b.error.c_str());
            return 1;
        }
        int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                if (b.at(x, y)[3] < 64) continue;  // solid ink, not the antialiased fringe
                minX = std::min(minX, x + b.offsetX);
                maxX = std::max(maxX, x + b.offsetX);
                minY = std::min(minY, y + b.offsetY);
                maxY = std::max(maxY, y + b.offsetY);
            }
        }
        if (maxX < minX) std::printf("%s -\n", c.name);
        else std::printf("%s %d %d %d %d\n", c.name, minX, minY, maxX, maxY);
    }
    return 0;
}
