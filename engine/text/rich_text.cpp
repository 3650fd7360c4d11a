/*
 * Splits marked-up text into styled runs in one pass from left to right. parseRich tracks where
 * the text not yet emitted begins and which tags are open. When parseTag recognises a tag that
 * opens or closes something, append emits the waiting text in the old style and styleOf works out
 * the new one. Whatever is not accepted as a tag stays in the waiting text and comes out with it.
 */
#include "engine/text/rich_text.h"

#include "engine/trace/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

namespace dusk::text {

namespace {

enum class TagKind : uint8_t { Bold, Italic, Color, Size };

// An entry in parseRich's list of open tags, kept in the order they were opened.
struct OpenTag {
    TagKind kind;
    Color color;  // Color tags only
    float size;   // Size tags only
};

// What one "<...>" says, when it is one of ours.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
};

Tag tagOf(TagKind kind, bool closing = false) {
    Tag t{};
    t.kind = kind;
    t.closing = closing;
    return t;
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Seven characters give three channels and nine give four; with seven, alpha keeps its initial 1.
// For "#ff8000" the pairs ff, 80 and 00 become 1, 128/255 (about 0.5) and 0.
std::optional<Color> parseHexColor(std::string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        int hi = hexDigit(v[1 + i * 2]);
        int lo = hexDigit(v[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<float> parseSize(std::string_view v) {
    float value = 0;
    if (!engine::readNumber(v, value)) return std::nullopt;
    // Rejecting the value here makes the whole tag literal text, so no run gets a zero, negative
    // or infinite size from a tag.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// `body` is what lies between '<' and '>'.
std::optional<Tag> parseTag(std::string_view body) {
    // The comparison is exact: "<B>" or "<b >" is no tag and is drawn as written.
    if (body == "b") return tagOf(TagKind::Bold);
    if (body == "i") return tagOf(TagKind::Italic);
    if (body == "/b") return tagOf(TagKind::Bold, true);
    if (body == "/i") return tagOf(TagKind::Italic, true);
    if (body == "/color") return tagOf(TagKind::Color, true);
    if (body == "/size") return tagOf(TagKind::Size, true);
    constexpr std::string_view colorPrefix = "color=";
    constexpr std::string_view sizePrefix = "size=";
    if (body.starts_with(colorPrefix)) {
        if (auto c = parseHexColor(body.substr(colorPrefix.size()))) {
            Tag t = tagOf(TagKind::Color);
            t.color = *c;
            return t;
        }
    } else if (body.starts_with(sizePrefix)) {
        if (auto s = parseSize(body.substr(sizePrefix.size()))) {
            Tag t = tagOf(TagKind::Size);
            t.size = *s;
            return t;
        }
    }
    return std::nullopt;
}

// The style is rebuilt from the open tags rather than kept as a stack of
// styles, so that closing a tag out of order removes exactly that tag.
RunStyle styleOf(const RunStyle& base, const std::vector<OpenTag>& open) {
    RunStyle s = base;
    // Later tags overwrite earlier ones, so the innermost open colour or size wins, and closing it
    // brings back the one outside it.
    for (const OpenTag& t : open) {
        switch (t.kind) {
            case TagKind::Bold: s.bold = true; break;
            case TagKind::Italic: s.italic = true; break;
            case TagKind::Color: s.color = t.color; break;
            case TagKind::Size: s.size = t.size; break;
        }
    }
    return s;
}

// Dropping empty text and merging equal styles keeps neighbouring runs different. For "a<b></b>c"
// the bold part is empty, and "c" joins "a" in a single run "ac".
void append(std::vector<Run>& runs, std::string_view text, const RunStyle& style) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().style == style) {
        runs.back().text += text;
        return;
    }
    runs.push_back(Run{std::string(text), style});
}

}  // namespace

std::vector<Run> parseRich(std::string_view text, const RunStyle& base) {
    std::vector<Run> runs;
    std::vector<OpenTag> open;
    RunStyle style = base;
    size_t literalFrom = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // No '>' at all, or another '<' first: this '<' is just a character.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            // Moving on by one character lets a later '<' be tried by itself: in "a < b <i>c" the
            // first is skipped and "<i>" still works.
            ++i;
            continue;
        }
        std::optional<Tag> tag = parseTag(text.substr(i + 1, close - i - 1));
        bool applied = false;
        if (tag && !tag->closing) {
            open.push_back(OpenTag{tag->kind, tag->color, tag->size});
            applied = true;
        } else if (tag) {
            // Searches from the newest entry back, so the innermost tag of that kind is removed
            // and the others stay open. If none is found, `applied` stays false.
            for (size_t k = open.size(); k-- > 0;) {
                if (open[k].kind == tag->kind) {
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    applied = true;
                    break;
                }
            }
        }
        if (!applied) {
            i = close + 1;  // drawn as written, with the text around it
            continue;
        }
        // The text before the tag belongs to the style in force until now, so it is emitted before
        // `style` changes.
        append(runs, text.substr(literalFrom, i - literalFrom), style);
        style = styleOf(base, open);
        i = close + 1;
        literalFrom = i;
    }
    // The rest after the last applied tag. When the text ends with that tag this is empty, and
    // append drops it.
    append(runs, text.substr(literalFrom), style);
    return runs;
}

}  // namespace dusk::text
