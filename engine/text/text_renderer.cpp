/*
 * Lays out a label in a box and returns it as a straight-alpha RGBA bitmap. layout takes the text
 * through fixed steps: runs become tokens, wrap gathers these into lines, measure sets line
 * heights, place draws each piece and fixes its position, and compose blends the results. The
 * steps share the fonts owned by the renderer's FontLibrary; tokens and pieces only borrow
 * pointers to them. Positions are whole pixels relative to the box's top-left corner, and ink may
 * reach outside the box, which the bitmap's offset records.
 */
#include "engine/text/text_renderer.h"

#include "engine/text/font_library.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace dusk::text {

namespace {

// Limits for the font size in pixels after scaling, applied in layout.
constexpr int minPixels = 1;
constexpr int maxPixels = 1024;

// Clamps before rounding, so values outside 0..1 saturate instead of wrapping round in the byte.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Negative, infinite and NaN box sizes become 0. A width of 0 still lays text out, with one word
// on each line.
float finiteOrZero(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

// One stretch of a line in one font: a word, part of a word, or spaces.
struct Piece {
    // May be moved from one step to the next; `font` is borrowed from the FontLibrary, and `width`
    // is the advance, which may differ from the width of the ink.
    std::string text;
    Font* font = nullptr;
    Color color;
    bool space = false;
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    // Line skip minus ascent, so ascent plus below is the full step down to the next line.
    int below = 0;  // from the baseline to the next line's top
};

// A drawn piece waiting for compose. Drawing comes before the bitmap is allocated because its size
// depends on where all the ink falls.
struct Placed {
    Coverage ink;
    int x = 0, y = 0;  // the bitmap's top-left corner
    Color color;
};

// Straight-alpha "over": the glyph's coverage times the run's alpha on top of
// what is already there (italic overhangs can overlap a neighbour).
void blend(uint8_t* dst, const Color& c, float coverage) {
    float a = coverage * std::clamp(c.a, 0.0f, 1.0f);
    // Returning here also keeps outA above zero for the division below.
    if (a <= 0) return;
    float da = dst[3] / 255.0f;
    float outA = a + da * (1 - a);
    auto channel = [&](float src, uint8_t d) {
        // Colours are weighted by alpha and divided by the result's alpha, as straight alpha
        // needs. On an empty pixel da is 0 and the source colour comes through unchanged; half
        // coverage over an opaque pixel gives the mean of the two.
        return (src * a + (d / 255.0f) * da * (1 - a)) / outA;
    };
    dst[0] = toByte(channel(c.r, dst[0]));
    dst[1] = toByte(channel(c.g, dst[1]));
    dst[2] = toByte(channel(c.b, dst[2]));
    dst[3] = toByte(outA);
}

}  // namespace

std::array<uint8_t, 4> Bitmap::at(int x, int y) const {
    // Reading outside the bitmap gives transparent black, so callers need no bounds check.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// On failure `renderer` stays empty and `error` holds the reason given by openFontLibrary.
TextOpenResult TextRenderer::open(std::string_view family) {
    TextOpenResult out;
    std::unique_ptr<FontLibrary> fonts = openFontLibrary(family, out.error);
    if (!fonts) return out;
    out.renderer.reset(new TextRenderer());
    out.renderer->fonts_ = std::move(fonts);
    return out;
}

// Defined here, where font_library.h is included, because destroying fonts_ needs the complete
// FontLibrary type.
TextRenderer::~TextRenderer() = default;

const std::string& TextRenderer::fontFile(bool bold, bool italic) const {
    return fonts_->file(faceSlot(bold, italic));
}

namespace {

// The steps of TextRenderer::layout, in order.

/// A word, a run of spaces or a line break, measured in its font.
struct Token {
    enum Kind : uint8_t { Text, Space, Break } kind;
    Piece piece;
};

/// One run's text as tokens in font `f`.
void tokenize(const Run& run, Font* f, std::vector<Token>& tokens) {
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
            t.piece.width = f->width(t.piece.text);
        }
        // A piece that held nothing but '\r' is empty by now and is dropped. "a\r\nb" gives the
        // word "a", a break and the word "b".
        if (t.kind == Token::Break || !t.piece.text.empty()) tokens.push_back(std::move(t));
        i = j;
    }
}

/// Greedy wrap into lines at most `boxWidth` wide. A word is every Text token
/// between spaces or breaks, so a word whose letters change style is never
/// split. `lineFonts` gives each line a font for the metrics of an empty one.
std::vector<Line> wrap(std::vector<Token>& tokens, float boxWidth, Font* baseFont, std::vector<Font*>& lineFonts) {
    std::vector<Line> lines(1);
    lineFonts.assign(1, baseFont);
    // Spaces wait here until a word follows them on the same line. Those before a break, a wrap or
    // the end of the text are thus never added, and do not shift centred or right-aligned lines.
    // Spaces at the start of the text or after a break are kept.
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
            // The break's own font gives an empty line its height, so a blank line inside large
            // text is as tall as that text.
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
        // Finds the whole word and its width before anything is placed, even where it spans
        // several tokens because its style changes midway.
        size_t end = k;
        int wordWidth = 0;
        while (end < tokens.size() && tokens[end].kind == Token::Text) wordWidth += tokens[end++].piece.width;
        Line* line = &lines.back();
        // In a box 100 wide, a line of 60 with a space of 10 and a word of 40 would reach 110, so
        // the word starts a new line and the space is dropped. Without lineHasWord, a word wider
        // than the box would leave an empty line before it; instead it stands alone and overflows.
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
        // Moves the pieces out of the tokens, so the token list cannot be used again after wrap.
        for (; k < end; ++k) line->pieces.push_back(std::move(tokens[k].piece));
        line->width += wordWidth;
        lineHasWord = true;
    }
    return lines;
}

/// Line metrics: the tallest font on each line sets its height. The total height.
int measure(std::vector<Line>& lines, const std::vector<Font*>& lineFonts) {
    int totalHeight = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        Line& line = lines[n];
        auto measure = [&](Font* f) {
            // The base font may have failed to open; an empty line then has no height.
            if (!f) return;
            line.ascent = std::max(line.ascent, f->ascent());
            line.below = std::max(line.below, f->lineSkip() - f->ascent());
        };
        // wrap never stores trailing spaces, so a line of spaces alone also has no pieces and
        // takes its height from lineFonts.
        if (line.pieces.empty()) measure(lineFonts[n]);
        for (const Piece& p : line.pieces) measure(p.font);
        totalHeight += line.ascent + line.below;
    }
    return totalHeight;
}

/// The pieces drawn and placed from `top`, and the bounds of all of them with the box.
struct Placement {
    // The bounds begin as the box itself, so the bitmap covers at least the box and minX and minY
    // are never above 0.
    std::vector<Placed> placed;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

Placement place(const std::vector<Line>& lines, const TextStyle& style, float boxWidth, float boxHeight, float top,
                std::string& error) {
    Placement pm;
    pm.maxX = static_cast<int>(std::ceil(boxWidth));
    pm.maxY = static_cast<int>(std::ceil(boxHeight));
    int lineTop = static_cast<int>(std::lround(top));
    for (const Line& line : lines) {
        float left = 0;
        // Negative when the line is wider than the box: a line of 120 centred in 100 starts at -10
        // and overhangs equally on both sides.
        if (style.align == HAlign::Center) left = (boxWidth - static_cast<float>(line.width)) / 2;
        if (style.align == HAlign::Right) left = boxWidth - static_cast<float>(line.width);
        int x = static_cast<int>(std::lround(left));
        int baseline = lineTop + line.ascent;
        for (const Piece& p : line.pieces) {
            if (!p.space) {
                Placed pl{{}, 0, 0, p.color};
                // A piece that fails to draw is left out, but `x` still advances by its width, so
                // the rest of the line keeps its place.
                if (p.font->draw(p.text, pl.ink, error)) {
                    pl.x = x + pl.ink.x;
                    // Puts fonts of different sizes on one baseline. With a line ascent of 30, a
                    // font whose ascent is 20 has its top 10 pixels below the line's top; ink.y
                    // then counts from there.
                    pl.y = baseline - p.font->ascent() + pl.ink.y;
                    pm.minX = std::min(pm.minX, pl.x);
                    pm.minY = std::min(pm.minY, pl.y);
                    pm.maxX = std::max(pm.maxX, pl.x + pl.ink.width);
                    pm.maxY = std::max(pm.maxY, pl.y + pl.ink.height);
                    pm.placed.push_back(std::move(pl));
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
    // The bounds take in each placed piece, so subtracting minX and minY below gives indices
    // inside the bitmap.
    out.width = pm.maxX - pm.minX;
    out.height = pm.maxY - pm.minY;
    out.offsetX = pm.minX;
    out.offsetY = pm.minY;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    for (const Placed& pl : pm.placed) {
        const Coverage& ink = pl.ink;
        for (int y = 0; y < ink.height; ++y) {
            for (int x = 0; x < ink.width; ++x) {
                uint8_t a = ink.alpha[static_cast<size_t>(y) * static_cast<size_t>(ink.width) + static_cast<size_t>(x)];
                if (a == 0) continue;
                size_t bx = static_cast<size_t>(pl.x - pm.minX + x);
                size_t by = static_cast<size_t>(pl.y - pm.minY + y);
                blend(&out.rgba[(by * static_cast<size_t>(out.width) + bx) * 4], pl.color, a / 255.0f);
            }
        }
    }
}

}  // namespace

Bitmap TextRenderer::layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight) {
    Bitmap out;
    boxWidth = finiteOrZero(boxWidth);
    boxHeight = finiteOrZero(boxHeight);
    // A scale that is zero, negative or not finite counts as 1.
    float scale = std::isfinite(style.scale) && style.scale > 0 ? style.scale : 1;

    RunStyle base{style.bold, style.italic, style.color, style.size};
    // Without `rich` the whole text is one run, and any tags in it are drawn as characters.
    std::vector<Run> runs = style.rich ? parseRich(text, base)
                                       : std::vector<Run>{Run{std::string(text), base}};
    auto pixelsOf = [&](float size) {
        float px = size * scale;
        if (!std::isfinite(px)) px = static_cast<float>(minPixels);
        // Rounds to whole pixels, the unit fonts are opened in; a size that rounds to 0 is raised
        // to 1.
        return std::clamp(static_cast<int>(std::lround(px)), minPixels, maxPixels);
    };

    std::vector<Token> tokens;
    Font* baseFont = fonts_->font(faceSlot(style.bold, style.italic), pixelsOf(style.size), out.error);
    for (const Run& run : runs) {
        Font* f = fonts_->font(faceSlot(run.style.bold, run.style.italic), pixelsOf(run.style.size), out.error);
        // A run whose font cannot be opened is left out, with the reason in out.error, and the
        // other runs are still laid out.
        if (!f) continue;
        tokenize(run, f, tokens);
    }
    std::vector<Font*> lineFonts;
    std::vector<Line> lines = wrap(tokens, boxWidth, baseFont, lineFonts);
    const int totalHeight = measure(lines, lineFonts);

    float top = 0;
    // Text taller than the box gives a negative top here, so it overhangs above and below alike;
    // with Bottom alignment it overhangs only above.
    if (style.valign == VAlign::Middle) top = (boxHeight - static_cast<float>(totalHeight)) / 2;
    if (style.valign == VAlign::Bottom) top = boxHeight - static_cast<float>(totalHeight);
    compose(out, place(lines, style, boxWidth, boxHeight, top, out.error));
    return out;
}

}  // namespace dusk::text
