// stb_truetype draws the family's font files from one folder: the fonts
// packed beside the game in the browser. Glyphs sit on whole pixels and
// advance by whole pixels, as hinted faces do natively, so words wrap at the
// same places in both builds.
#include "engine/text/font_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

// The library's own code is not ours to keep warning-free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef DUSK_FONT_DIR
#error "DUSK_FONT_DIR names the folder the font files are read from"
#endif

namespace dusk::text {

namespace {

// The folder the faces are read from: DUSK_FONTS when set, else the build's own.
std::string fontFolder() {
    const char* env = std::getenv("DUSK_FONTS");
    return env && *env ? env : DUSK_FONT_DIR;
}

// Code points of UTF-8 text; bytes that are not UTF-8 read as U+FFFD.
std::vector<int> codePoints(std::string_view s) {
    std::vector<int> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        int cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr int least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && len > 1 && (cp < least[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

struct FaceFile {
    std::string file;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

class StbFont final : public Font {
public:
    StbFont(const FaceFile& face, int pixels) : face_(face) {
        scale_ = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixels));
        int a = 0, d = 0, gap = 0;
        stbtt_GetFontVMetrics(&face.info, &a, &d, &gap);
        ascent_ = static_cast<int>(std::ceil(static_cast<float>(a) * scale_));
        lineSkip_ = static_cast<int>(std::ceil(static_cast<float>(a - d + gap) * scale_));
    }
    int ascent() const override { return ascent_; }
    int lineSkip() const override { return lineSkip_; }
    int width(std::string_view utf8) override {
        return walk(utf8, [](int, int) {});
    }
    bool draw(std::string_view utf8, Coverage& out, std::string&) override {
        out = {};
        // The glyphs' boxes first, relative to the pen at the baseline.
        struct Glyph { int index, x, x0, y0, x1, y1; };
        std::vector<Glyph> glyphs;
        int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
        walk(utf8, [&](int glyph, int x) {
            Glyph g{glyph, x, 0, 0, 0, 0};
            stbtt_GetGlyphBitmapBox(&face_.info, glyph, scale_, scale_, &g.x0, &g.y0, &g.x1, &g.y1);
            if (g.x1 <= g.x0 || g.y1 <= g.y0) return;
            minX = std::min(minX, x + g.x0);
            maxX = std::max(maxX, x + g.x1);
            minY = std::min(minY, g.y0);
            maxY = std::max(maxY, g.y1);
            glyphs.push_back(g);
        });
        if (glyphs.empty()) return true;
        out.x = minX;
        out.y = ascent_ + minY;
        out.width = maxX - minX;
        out.height = maxY - minY;
        out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
        std::vector<unsigned char> cell;
        for (const Glyph& g : glyphs) {
            int w = g.x1 - g.x0, h = g.y1 - g.y0;
            cell.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            stbtt_MakeGlyphBitmap(&face_.info, cell.data(), w, h, w, scale_, scale_, g.index);
            // Neighbours that overlap (italic overhangs) keep the stronger ink.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    size_t to = static_cast<size_t>(g.y0 - minY + y) * static_cast<size_t>(out.width) +
                                static_cast<size_t>(g.x + g.x0 - minX + x);
                    out.alpha[to] = std::max(out.alpha[to], cell[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
                }
            }
        }
        return true;
    }

private:
    // Calls each(glyph, pen before it) for every glyph; returns the pen after
    // the last. Advances and kerning are rounded to whole pixels.
    template <class Each>
    int walk(std::string_view utf8, Each each) {
        int pen = 0;
        int previous = 0;
        for (int cp : codePoints(utf8)) {
            int glyph = stbtt_FindGlyphIndex(&face_.info, cp);
            if (previous) pen += static_cast<int>(std::lround(static_cast<float>(stbtt_GetGlyphKernAdvance(&face_.info, previous, glyph)) * scale_));
            each(glyph, pen);
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&face_.info, glyph, &advance, &bearing);
            pen += static_cast<int>(std::lround(static_cast<float>(advance) * scale_));
            previous = glyph;
        }
        return pen;
    }

    const FaceFile& face_;
    float scale_ = 1;
    int ascent_ = 0, lineSkip_ = 0;
};

class StbLibrary final : public FontLibrary {
public:
    FaceFile faces[4];
    int slotFile[4] = {0, 0, 0, 0};  // the face whose file stands in each slot

    const std::string& file(int slot) const override { return faces[slotFile[slot]].file; }
    Font* font(int slot, int pixels, std::string&) override {
        auto key = std::make_tuple(slot, pixels);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
        return (fonts_[key] = std::make_unique<StbFont>(faces[slotFile[slot]], pixels)).get();
    }

private:
    std::map<std::tuple<int, int>, std::unique_ptr<StbFont>> fonts_;
};

// Reads and checks one font file; an empty string when it will do.
std::string load(FaceFile& face, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (face.data.size() < 12 || offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
        face.data.clear();
        return "is not a TrueType font";
    }
    face.file = path;
    return {};
}

}  // namespace

std::unique_ptr<FontLibrary> openFontLibrary(std::string_view family, std::string& error) {
    std::string stem;
    for (char c : family)
        if (c != ' ') stem += c;
    const std::string folder = fontFolder();
    static constexpr const char* suffix[4] = {"", "-Oblique", "-Bold", "-BoldOblique"};
    auto lib = std::make_unique<StbLibrary>();
    for (int slot = 0; slot < 4; ++slot) {
        std::string path = folder + "/" + stem + suffix[slot] + ".ttf";
        std::string why = stem.empty() ? "cannot be read" : load(lib->faces[slot], path);
        if (why.empty()) {
            lib->slotFile[slot] = slot;
        } else if (slot == 0) {
            error = "font \"" + std::string(family) + "\" not found in " + folder + " (" + path + " " + why + ")";
            return nullptr;
        }
    }
    return lib;
}

}  // namespace dusk::text
