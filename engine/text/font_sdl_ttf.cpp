// SDL_ttf draws the faces fontconfig finds for the family.
#include "engine/text/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <map>
#include <optional>
#include <tuple>

namespace dusk::text {

namespace {

// A pattern can carry several names for one family, so each is tried until fontconfig reports no
// more at that index. The view is copied first because the comparison needs a NUL-terminated
// string, which a string_view does not promise. Case is ignored; otherwise the whole name has to
// be equal.
bool hasFamily(FcPattern* match, std::string_view family) {
    std::string wanted(family);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0) return true;
    }
    return false;
}

// What one match reported, copied out of the fontconfig pattern so that it outlives both pattern
// and config. The three flags describe the face that was found, not the one asked for;
// openFontLibrary compares the two.
struct Found {
    std::string file;
    int index = 0;
    bool familyMatches = false;
    bool isBold = false;
    bool isItalic = false;
    // Used only in the error text, to tell the user what fontconfig offered instead.
    std::string nearestFamily;
};

// Asks fontconfig for the family in one weight and slant. fontconfig always
// answers with something; the caller decides whether the answer will do.
std::optional<Found> match(FcConfig* config, std::string_view family, bool bold, bool italic) {
    std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    // The family's condensed cut shares its family name; ask for normal width.
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the rules of the loaded
    // configuration, the second fills in the properties still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    // The match is a pattern of its own, so the request can go at once. From here on `found` is
    // ours to destroy.
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;

    Found out;
    FcChar8* file = nullptr;
    // The string returned points into `found`, so it is copied before that pattern is destroyed
    // below.
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) out.file = reinterpret_cast<const char*>(file);
    // A property the pattern lacks leaves the variable untouched, so the index stays 0, and the
    // weight and slant read below stay regular and roman.
    FcPatternGetInteger(found, FC_INDEX, 0, &out.index);
    out.familyMatches = hasFamily(found, family);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    // A range rather than equality: a family whose heaviest cut is semibold still fills the bold
    // slot. Likewise either an italic or an oblique counts as slanted.
    out.isBold = weight >= FC_WEIGHT_DEMIBOLD;
    out.isItalic = slant != FC_SLANT_ROMAN;
    FcChar8* nearest = nullptr;
    if (FcPatternGetString(found, FC_FAMILY, 0, &nearest) == FcResultMatch)
        out.nearestFamily = reinterpret_cast<const char*>(nearest);
    FcPatternDestroy(found);
    // A match without a file cannot be opened by SDL_ttf, so it counts as no match.
    if (out.file.empty()) return std::nullopt;
    return out;
}

// Owns one open TTF_Font and closes it on destruction. Copying is deleted because two owners would
// close the same handle twice.
class TtfFont final : public Font {
public:
    explicit TtfFont(TTF_Font* f) : f_(f) {}
    ~TtfFont() override { TTF_CloseFont(f_); }
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    int ascent() const override { return TTF_FontAscent(f_); }
    int lineSkip() const override { return TTF_FontLineSkip(f_); }
    int width(std::string_view utf8) override {
        std::string s(utf8);
        int w = 0, h = 0;
        // A non-zero result means SDL_ttf could not measure the text; it then takes no width.
        if (s.empty() || TTF_SizeUTF8(f_, s.c_str(), &w, &h) != 0) return 0;
        return w;
    }
    bool draw(std::string_view utf8, Coverage& out, std::string& error) override {
        std::string s(utf8);
        out = {};
        // Drawn white: its alpha is the coverage.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f_, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            error = std::string("text could not be drawn: ") + TTF_GetError();
            return false;
        }
        // The loop below copies four bytes for each pixel, so a narrower format would be read past
        // the end of its rows.
        if (surface->format->BytesPerPixel != 4) {
            error = "SDL_ttf gave a surface that is not 32-bit";
            SDL_FreeSurface(surface);
            return false;
        }
        out.width = surface->w;
        out.height = surface->h;
        out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            // Rows are stepped by pitch, not by width times four, since a surface may pad its
            // rows. The alpha array has no padding and is indexed by width alone.
            const auto* row = reinterpret_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                uint32_t pixel = 0;
                SDL_memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel, sizeof pixel);
                // SDL_ttf's surfaces are ARGB8888: read the alpha through the
                // format, whatever the byte order.
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
                out.alpha[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] = a;
            }
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        return true;
    }

private:
    TTF_Font* f_;
};

// Opens each pair of slot and pixel size once and keeps it. Nothing is erased from the map before
// destruction, so a Font pointer handed out stays valid as long as the library does.
class TtfLibrary final : public FontLibrary {
public:
    struct Face {
        std::string file;
        int index = 0;           // face within the file
        int syntheticStyle = 0;  // TTF_STYLE_* bits SDL_ttf adds
    };
    // Indexed by slot: 0 regular, 1 italic, 2 bold, 3 bold italic. openFontLibrary fills these
    // before the first call of font().
    Face faces[4];
    // Set only after TTF_Init has succeeded, so a library dropped earlier does not give back a
    // count it never took.
    bool ttfInit = false;

    ~TtfLibrary() override {
        // Members are destroyed after this body has run, so without the explicit clear the fonts
        // would be closed after TTF_Quit.
        fonts_.clear();
        if (ttfInit) TTF_Quit();  // counted: other users of SDL_ttf keep theirs
    }
    const std::string& file(int slot) const override { return faces[slot].file; }
    Font* font(int slot, int pixels, std::string& error) override {
        auto key = std::make_tuple(slot, pixels);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
        const Face& face = faces[slot];
        // At SDL_ttf's 72 dpi a point is a pixel: the size is the em in pixels.
        TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
        if (!f) {
            error = std::string("font could not be opened: ") + TTF_GetError();
            return nullptr;
        }
        TTF_SetFontStyle(f, face.syntheticStyle);
        return (fonts_[key] = std::make_unique<TtfFont>(f)).get();
    }

private:
    std::map<std::tuple<int, int>, std::unique_ptr<TtfFont>> fonts_;
};

}  // namespace

// Works in stages: match the four styles, insist on the family's regular face, fill the slots with
// real faces, fill the gaps with synthetic ones, then start SDL_ttf and try a font. A failing
// stage sets `error` and returns null.
std::unique_ptr<FontLibrary> openFontLibrary(std::string_view family, std::string& error) {
    std::string name(family);
    // A config of our own, destroyed when the faces are known, so fontconfig
    // holds nothing of ours afterwards.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        error = "fontconfig could not load its configuration";
        return nullptr;
    }
    std::optional<Found> found[4];
    // The slot number encodes the style: 2 and 3 are bold, odd ones italic. Slot 3 therefore asks
    // for bold and italic together.
    for (int slot = 0; slot < 4; ++slot) found[slot] = match(config, family, slot >= 2, slot % 2 == 1);
    FcConfigDestroy(config);

    const std::optional<Found>& regular = found[faceSlot(false, false)];
    // Since fontconfig substitutes another family for one it lacks, a result alone proves nothing;
    // the name has to agree too.
    if (!regular || !regular->familyMatches) {
        error = "font \"" + name + "\" not found through fontconfig";
        if (regular && !regular->nearestFamily.empty()) error += " (nearest: \"" + regular->nearestFamily + "\")";
        return nullptr;
    }

    auto lib = std::make_unique<TtfLibrary>();
    for (int slot = 0; slot < 4; ++slot) {
        bool bold = slot >= 2, italic = slot % 2 == 1;
        const std::optional<Found>& f = found[slot];
        // Asked for a bold the family lacks, fontconfig may answer with its regular face.
        // Comparing the flags leaves that slot empty for the synthetic pass instead of passing the
        // regular off as bold.
        if (f && f->familyMatches && f->isBold == bold && f->isItalic == italic) {
            lib->faces[slot] = TtfLibrary::Face{f->file, f->index, TTF_STYLE_NORMAL};
        }
    }
    // Faces the family lacks are drawn by SDL_ttf from the nearest real one.
    for (int slot = 1; slot < 4; ++slot) {
        TtfLibrary::Face& face = lib->faces[slot];
        if (!face.file.empty()) continue;
        bool bold = slot >= 2, italic = slot % 2 == 1;
        const TtfLibrary::Face& realBold = lib->faces[faceSlot(true, false)];
        // With real regular and bold faces, slot 3 becomes the bold file plus a synthetic slant.
        // With only a regular face, slot 2 has already been filled by this loop with the regular
        // file and TTF_STYLE_BOLD; the syntheticStyle test spots that, and slot 3 takes the
        // regular file with both bits.
        if (bold && italic && !realBold.file.empty() && realBold.syntheticStyle == TTF_STYLE_NORMAL) {
            face = TtfLibrary::Face{realBold.file, realBold.index, TTF_STYLE_ITALIC};
        } else {
            const TtfLibrary::Face& reg = lib->faces[0];
            face = TtfLibrary::Face{reg.file, reg.index, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0)};
        }
    }

    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    lib->ttfInit = true;
    // Open the regular face now, so a file fontconfig lists but SDL_ttf
    // cannot read fails here rather than at the first label.
    std::string why;
    if (!lib->font(0, 16, why)) {
        error = "font file \"" + lib->faces[0].file + "\" could not be opened: " + TTF_GetError();
        return nullptr;
    }
    return lib;
}

}  // namespace dusk::text
