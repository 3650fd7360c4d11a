#pragma once
// Lays UI text out in a box and draws it into a CPU-side RGBA8 bitmap:
// natively through SDL2_ttf with faces found by fontconfig, in the browser
// through stb_truetype with the font files packed beside the game. Needs no
// window and no GL: the renderer uploads the bitmap as a texture. No font
// library's header leaks from here.
//
// Layout: lines wrap greedily at spaces to the box's width; a word wider than
// the box sits alone on its line and overflows. '\n' starts a new line. Lines
// are aligned left/center/right within the box's width and the block of lines
// top/middle/bottom within its height. Nothing is clipped: text that overflows
// grows the bitmap, and the bitmap's offset says where the box lies in it.

#include "engine/text/rich_text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::text {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 24;               // reference pixels; the font's pixel size is size x scale
    float scale = 1;               // screen pixels per reference pixel (also scales <size=N>)
    Color color;                   // straight alpha, 0..1; default white
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool rich = false;             // read <b>, <i>, <color=...>, <size=...>
    bool bold = false;             // the whole text bold (rich <b> adds to it)
    bool italic = false;
};

/// Straight-alpha RGBA8, rows top to bottom, `width * 4` bytes a row. It holds
/// the box (rounded up to whole pixels) grown to hold any overflowing text;
/// (offsetX, offsetY) is the bitmap's top-left corner relative to the box's, so
/// both are <= 0. Draw it at box.topLeft + offset, width x height pixels.
struct Bitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    std::vector<uint8_t> rgba;
    /// Empty when all went well; otherwise why some text could not be drawn
    /// (the bitmap still has the box's size and whatever did draw).
    std::string error;
    /// Pixel (x, y) of the bitmap; (0,0,0,0) outside it.
    std::array<uint8_t, 4> at(int x, int y) const;
};

class TextRenderer;
class FontLibrary;

struct TextOpenResult {
    std::unique_ptr<TextRenderer> renderer;  // null on failure
    std::string error;                       // why, when null
};

class TextRenderer {
public:
    /// Finds the family's regular, bold, oblique and bold-oblique faces:
    /// natively through fontconfig, where a missing bold or oblique face is
    /// stood in for by SDL_ttf's synthetic style; in the browser as the files
    /// "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "-Oblique", "-BoldOblique"
    /// (the family's name without spaces) in the packed font folder, where a
    /// missing one is drawn with the regular face. Fails when the regular face
    /// of that family is not there (no nearest substitute is accepted).
    static TextOpenResult open(std::string_view family = "DejaVu Sans");
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The font files in use: regular, bold, oblique, bold-oblique (the
    /// regular or bold file where a face is synthetic).
    const std::string& fontFile(bool bold, bool italic) const;

    /// Lays `text` out in a box of boxWidth x boxHeight screen pixels
    /// (negative or non-finite sizes count as 0). Font pixel sizes are rounded
    /// and held to [1, 1024], so bad scene data cannot ask for a huge glyph.
    Bitmap layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight);

private:
    TextRenderer() = default;
    std::unique_ptr<FontLibrary> fonts_;
};

}  // namespace dusk::text
