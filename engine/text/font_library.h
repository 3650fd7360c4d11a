#pragma once
// The fonts behind TextRenderer: a family's four faces, opened at pixel sizes,
// measuring and drawing single-line strings. Private to engine/text. Natively
// SDL_ttf draws the faces fontconfig finds (font_sdl_ttf.cpp); the browser
// build draws the font files packed beside the game with stb_truetype
// (font_stb.cpp), as the second native build of this folder does for its tests.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::text {

/// A drawn string's coverage, 0..255 a pixel, rows top to bottom. (x, y) is
/// its top-left corner relative to the pen at the line's top (the baseline
/// minus the font's ascent).
struct Coverage {
    int width = 0, height = 0;
    int x = 0, y = 0;
    std::vector<uint8_t> alpha;
};

/// One face at one pixel size. Sizes are whole pixels, so every backend lays
/// words out on the same grid.
class Font {
public:
    virtual ~Font() = default;
    virtual int ascent() const = 0;    // baseline below the line's top
    virtual int lineSkip() const = 0;  // line top to the next line's top
    /// The pen's advance over the string, in pixels.
    virtual int width(std::string_view utf8) = 0;
    /// Draws the string; false with the reason in `error`.
    virtual bool draw(std::string_view utf8, Coverage& out, std::string& error) = 0;
};

/// Face slots: bold * 2 + italic.
inline int faceSlot(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

class FontLibrary {
public:
    virtual ~FontLibrary() = default;
    /// The file behind a face slot.
    virtual const std::string& file(int slot) const = 0;
    /// The face in `slot` at `pixels` (the em in pixels), opened once per
    /// size; null with the reason in `error`.
    virtual Font* font(int slot, int pixels, std::string& error) = 0;
};

/// This build's fonts for `family`; null with the reason in `error` when its
/// regular face cannot be found or read (no substitute family is accepted).
std::unique_ptr<FontLibrary> openFontLibrary(std::string_view family, std::string& error);

}  // namespace dusk::text
