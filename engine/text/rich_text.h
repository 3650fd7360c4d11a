#pragma once
// Rich text for UI labels: <b>, <i>, <color=#RRGGBB[AA]> and <size=N>, each
// closed by its </...> form. Anything else that looks like a tag is drawn as
// written, so a label can say "<3" or "<door>" without escaping.

#include "platform/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace dusk::text {

/// The style a stretch of text is drawn in.
struct RunStyle {
    bool bold = false;
    bool italic = false;
    Color color;      // straight alpha, 0..1; default white
    float size = 24;  // reference pixels (the caller scales to the screen)
    constexpr bool operator==(const RunStyle&) const = default;
};

/// A stretch of text in one style. Neighbouring runs always differ in style.
struct Run {
    std::string text;
    RunStyle style;
    bool operator==(const Run&) const = default;  // std::string compares at run time in every library
};

/// Splits rich text into runs, starting from `base`.
/// - Tags nest; a closing tag ends the innermost open tag of its kind (so
///   "<b><i>x</b>y</i>" leaves y italic, not bold).
/// - A tag left open runs to the end of the text.
/// - Unknown tags, malformed values (<color=red>, <size=0>), closing tags with
///   nothing open of their kind and a '<' with no '>' are kept as literal text.
/// - <color=#RRGGBB> is opaque; #RRGGBBAA gives the alpha. The colour replaces
///   the base colour. <size=N> takes a positive number in reference pixels.
/// Empty runs are dropped: empty text gives no runs.
std::vector<Run> parseRich(std::string_view text, const RunStyle& base = {});

}  // namespace dusk::text
