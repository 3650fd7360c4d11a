#include "engine/text/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace dusk::text {

namespace {

constexpr int minPixels = 1;
constexpr int maxPixels = 1024;

int faceSlot(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

bool hasFamily(FcPattern* match, std::string_view family) {
    std::string wanted(family);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0) return true;
    }
    return false;
}

struct Found {
    std::string file;
    int index = 0;
    bool familyMatches = false;
    bool isBold = false;
    bool isItalic = false;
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
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;

    Found out;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) out.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &out.index);
    out.familyMatches = hasFamily(found, family);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    out.isBold = weight >= FC_WEIGHT_DEMIBOLD;
    out.isItalic = slant != FC_SLANT_ROMAN;
    FcChar8* nearest = nullptr;
    if (FcPatternGetString(found, FC_FAMILY, 0, &nearest) == FcResultMatch)
        out.nearestFamily = reinterpret_cast<const char*>(nearest);
    FcPatternDestroy(found);
    if (out.file.empty()) return std::nullopt;
    return out;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float finiteOrZero(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

// One stretch of a line in one font: a word, part of a word, or spaces.
struct Piece {
    std::string text;
    TTF_Font* font = nullptr;
    Color color;
    bool space = false;
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int below = 0;  // from the baseline to the next line's top
};

struct Placed {
    SDL_Surface* surface = nullptr;
    int x = 0, y = 0;
    Color color;
};

// Straight-alpha "over": the glyph's coverage times the run's alpha on top of
// what is already there (italic overhangs can overlap a neighbour).
void blend(uint8_t* dst, const Color& c, float coverage) {
    float a = coverage * std::clamp(c.a, 0.0f, 1.0f);
    if (a <= 0) return;
    float da = dst[3] / 255.0f;
    float outA = a + da * (1 - a);
    auto channel = [&](float src, uint8_t d) {
        return (src * a + (d / 255.0f) * da * (1 - a)) / outA;
    };
    dst[0] = toByte(channel(c.r, dst[0]));
    dst[1] = toByte(channel(c.g, dst[1]));
    dst[2] = toByte(channel(c.b, dst[2]));
    dst[3] = toByte(outA);
}

}  // namespace

std::array<uint8_t, 4> Bitmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TextOpenResult TextRenderer::open(std::string_view family) {
    TextOpenResult out;
    std::string name(family);
    // A config of our own, destroyed when the faces are known, so fontconfig
    // holds nothing of ours afterwards.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        out.error = "fontconfig could not load its configuration";
        return out;
    }
    std::optional<Found> found[4];
    for (int slot = 0; slot < 4; ++slot) found[slot] = match(config, family, slot >= 2, slot % 2 == 1);
    FcConfigDestroy(config);

    const std::optional<Found>& regular = found[faceSlot(false, false)];
    if (!regular || !regular->familyMatches) {
        out.error = "font \"" + name + "\" not found through fontconfig";
        if (regular && !regular->nearestFamily.empty()) out.error += " (nearest: \"" + regular->nearestFamily + "\")";
        return out;
    }

    std::unique_ptr<TextRenderer> renderer(new TextRenderer());
    for (int slot = 0; slot < 4; ++slot) {
        bool bold = slot >= 2, italic = slot % 2 == 1;
        const std::optional<Found>& f = found[slot];
        if (f && f->familyMatches && f->isBold == bold && f->isItalic == italic) {
            renderer->faces_[slot] = Face{f->file, f->index, TTF_STYLE_NORMAL};
        }
    }
    // Faces the family lacks are drawn by SDL_ttf from the nearest real one.
    for (int slot = 1; slot < 4; ++slot) {
        Face& face = renderer->faces_[slot];
        if (!face.file.empty()) continue;
        bool bold = slot >= 2, italic = slot % 2 == 1;
        const Face& realBold = renderer->faces_[faceSlot(true, false)];
        if (bold && italic && !realBold.file.empty() && realBold.syntheticStyle == TTF_STYLE_NORMAL) {
            face = Face{realBold.file, realBold.index, TTF_STYLE_ITALIC};
        } else {
            const Face& reg = renderer->faces_[0];
            face = Face{reg.file, reg.index, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0)};
        }
    }

    if (TTF_Init() != 0) {
        out.error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return out;
    }
    renderer->ttfInit_ = true;
    // Open the regular face now, so a file fontconfig lists but SDL_ttf
    // cannot read fails here rather than at the first label.
    if (!renderer->font(false, false, 16)) {
        out.error = "font file \"" + renderer->faces_[0].file + "\" could not be opened: " + TTF_GetError();
        return out;
    }
    out.renderer = std::move(renderer);
    return out;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(f));
    if (ttfInit_) TTF_Quit();  // counted: other users of SDL_ttf keep theirs
}

const std::string& TextRenderer::fontFile(bool bold, bool italic) const {
    return faces_[faceSlot(bold, italic)].file;
}

void* TextRenderer::font(bool bold, bool italic, int pixels) {
    int slot = faceSlot(bold, italic);
    auto key = std::make_tuple(slot, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const Face& face = faces_[slot];
    // At SDL_ttf's 72 dpi a point is a pixel: the size is the em in pixels.
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
    if (!f) return nullptr;
    TTF_SetFontStyle(f, face.syntheticStyle);
    fonts_[key] = f;
    return f;
}

namespace {

// The steps of TextRenderer::layout, in order.

/// A word, a run of spaces or a line break, measured in its font.
struct Token {
    enum Kind : uint8_t { Text, Space, Break } kind;
    Piece piece;
};

/// One run's text as tokens in font `f`.
void tokenize(const Run& run, TTF_Font* f, std::vector<Token>& tokens) {
    const std::string& s = run.text;
    size_t i = 0;
    while (i < s.size()) {
        Token t{Token::Text, Piece{}};
        t.piece.font = f;
        t.piece.color = run.style.color;
        size_t j = i;
        if (s[i] == '\n') {
            t.kind = Token::Break;
            j = i + 1;
        } else if (s[i] == ' ') {
            t.kind = Token::Space;
            t.piece.space = true;
            while (j < s.size() && s[j] == ' ') ++j;
        } else {
            while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
        }
        if (t.kind != Token::Break) {
            t.piece.text = s.substr(i, j - i);
            // A Windows line end draws no stray box.
            std::erase(t.piece.text, '\r');
            int w = 0, h = 0;
            if (!t.piece.text.empty() && TTF_SizeUTF8(f, t.piece.text.c_str(), &w, &h) == 0) t.piece.width = w;
        }
        if (t.kind == Token::Break || !t.piece.text.empty()) tokens.push_back(std::move(t));
        i = j;
    }
}

/// Greedy wrap into lines at most `boxWidth` wide. A word is every Text token
/// between spaces or breaks, so a word whose letters change style is never
/// split. `lineFonts` gives each line a font for the metrics of an empty one.
std::vector<Line> wrap(std::vector<Token>& tokens, float boxWidth, TTF_Font* baseFont, std::vector<TTF_Font*>& lineFonts) {
    std::vector<Line> lines(1);
    lineFonts.assign(1, baseFont);
    std::vector<Piece> pendingSpaces;
    int pendingWidth = 0;
    bool lineHasWord = false;
    size_t k = 0;
    while (k < tokens.size()) {
        Token& t = tokens[k];
        if (t.kind == Token::Break) {
            pendingSpaces.clear();
            pendingWidth = 0;
            lines.emplace_back();
            lineFonts.push_back(t.piece.font);
            lineHasWord = false;
            ++k;
            continue;
        }
        if (t.kind == Token::Space) {
            pendingWidth += t.piece.width;
            pendingSpaces.push_back(std::move(t.piece));
            ++k;
            continue;
        }
        size_t end = k;
        int wordWidth = 0;
        while (end < tokens.size() && tokens[end].kind == Token::Text) wordWidth += tokens[end++].piece.width;
        Line* line = &lines.back();
        if (lineHasWord && static_cast<float>(line->width + pendingWidth + wordWidth) > boxWidth) {
            lines.emplace_back();
            lineFonts.push_back(tokens[k].piece.font);
            line = &lines.back();
            pendingSpaces.clear();
            pendingWidth = 0;
        }
        for (Piece& p : pendingSpaces) line->pieces.push_back(std::move(p));
        line->width += pendingWidth;
        pendingSpaces.clear();
        pendingWidth = 0;
        for (; k < end; ++k) line->pieces.push_back(std::move(tokens[k].piece));
        line->width += wordWidth;
        lineHasWord = true;
    }
    return lines;
}

/// Line metrics: the tallest font on each line sets its height. The total height.
int measure(std::vector<Line>& lines, const std::vector<TTF_Font*>& lineFonts) {
    int totalHeight = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        Line& line = lines[n];
        auto measure = [&](TTF_Font* f) {
            if (!f) return;
            line.ascent = std::max(line.ascent, TTF_FontAscent(f));
            line.below = std::max(line.below, TTF_FontLineSkip(f) - TTF_FontAscent(f));
        };
        if (line.pieces.empty()) measure(lineFonts[n]);
        for (const Piece& p : line.pieces) measure(p.font);
        totalHeight += line.ascent + line.below;
    }
    return totalHeight;
}

/// The pieces drawn and placed from `top`, and the bounds of all of them with the box.
struct Placement {
    std::vector<Placed> placed;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

Placement place(const std::vector<Line>& lines, const TextStyle& style, float boxWidth, float boxHeight, float top,
                std::string& error) {
    Placement pm;
    pm.maxX = static_cast<int>(std::ceil(boxWidth));
    pm.maxY = static_cast<int>(std::ceil(boxHeight));
    int lineTop = static_cast<int>(std::lround(top));
    SDL_Color white{255, 255, 255, 255};
    for (const Line& line : lines) {
        float left = 0;
        if (style.align == HAlign::Center) left = (boxWidth - static_cast<float>(line.width)) / 2;
        if (style.align == HAlign::Right) left = boxWidth - static_cast<float>(line.width);
        int x = static_cast<int>(std::lround(left));
        int baseline = lineTop + line.ascent;
        for (const Piece& p : line.pieces) {
            if (!p.space) {
                // Drawn white: its alpha is the coverage, tinted when composed.
                SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), white);
                if (s && s->format->BytesPerPixel != 4) {
                    error = "SDL_ttf gave a surface that is not 32-bit";
                    SDL_FreeSurface(s);
                } else if (s) {
                    Placed pl{s, x, baseline - TTF_FontAscent(p.font), p.color};
                    pm.minX = std::min(pm.minX, pl.x);
                    pm.minY = std::min(pm.minY, pl.y);
                    pm.maxX = std::max(pm.maxX, pl.x + s->w);
                    pm.maxY = std::max(pm.maxY, pl.y + s->h);
                    pm.placed.push_back(pl);
                } else {
                    error = std::string("text could not be drawn: ") + TTF_GetError();
                }
            }
            x += p.width;
        }
        lineTop += line.ascent + line.below;
    }
    return pm;
}

/// The placed pieces composed into one RGBA bitmap, each tinted by its colour.
void compose(Bitmap& out, const Placement& pm) {
    out.width = pm.maxX - pm.minX;
    out.height = pm.maxY - pm.minY;
    out.offsetX = pm.minX;
    out.offsetY = pm.minY;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    for (const Placed& pl : pm.placed) {
        SDL_Surface* s = pl.surface;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                uint32_t pixel = 0;
                SDL_memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * s->format->BytesPerPixel, sizeof pixel);
                // SDL_ttf's surfaces are ARGB8888: read the alpha through the
                // format, whatever the byte order, into our RGBA.
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
                if (a == 0) continue;
                size_t bx = static_cast<size_t>(pl.x - pm.minX + x);
                size_t by = static_cast<size_t>(pl.y - pm.minY + y);
                blend(&out.rgba[(by * static_cast<size_t>(out.width) + bx) * 4], pl.color, a / 255.0f);
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
}

}  // namespace

Bitmap TextRenderer::layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight) {
    Bitmap out;
    boxWidth = finiteOrZero(boxWidth);
    boxHeight = finiteOrZero(boxHeight);
    float scale = std::isfinite(style.scale) && style.scale > 0 ? style.scale : 1;

    RunStyle base{style.bold, style.italic, style.color, style.size};
    std::vector<Run> runs = style.rich ? parseRich(text, base)
                                       : std::vector<Run>{Run{std::string(text), base}};
    auto pixelsOf = [&](float size) {
        float px = size * scale;
        if (!std::isfinite(px)) px = static_cast<float>(minPixels);
        return std::clamp(static_cast<int>(std::lround(px)), minPixels, maxPixels);
    };

    std::vector<Token> tokens;
    auto* baseFont = static_cast<TTF_Font*>(font(style.bold, style.italic, pixelsOf(style.size)));
    for (const Run& run : runs) {
        auto* f = static_cast<TTF_Font*>(font(run.style.bold, run.style.italic, pixelsOf(run.style.size)));
        if (!f) {
            out.error = std::string("font could not be opened: ") + TTF_GetError();
            continue;
        }
        tokenize(run, f, tokens);
    }
    std::vector<TTF_Font*> lineFonts;
    std::vector<Line> lines = wrap(tokens, boxWidth, baseFont, lineFonts);
    const int totalHeight = measure(lines, lineFonts);

    float top = 0;
    if (style.valign == VAlign::Middle) top = (boxHeight - static_cast<float>(totalHeight)) / 2;
    if (style.valign == VAlign::Bottom) top = boxHeight - static_cast<float>(totalHeight);
    compose(out, place(lines, style, boxWidth, boxHeight, top, out.error));
    return out;
}

}  // namespace dusk::text
