/*
 * Checks a trace against tables of known events, their keys and the values they take. checkTrace
 * parses each line, tests its opening keys and frame order, hands it to checkEvent for the rules
 * of its event, and last has LineCheck walk its numbers. Problems go into one shared vector,
 * prefixed with the line number, so checking goes on after a fault. A line that does not parse, or
 * lacks the opening "f" and "ev", gets one message and skips the later steps.
 */
#include "tests/support/trace_check.h"

#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>

#include "engine/scene/json_tree.h"

namespace dusk::test {

namespace {

using engine::JsonValue;
using Type = JsonValue::Type;

enum class Kind { Str, Bool, Int, Num, List, Map, StrOrNull };

struct Key {
    const char* name;
    Kind kind;
};

// The keys every event carries besides `f` and `ev`. Events whose keys depend
// on what happened (ads, anim, nav, audio) list the ones they always carry.
const std::map<std::string_view, std::vector<Key>>& events() {
    // Built once, on the first call. The string_view keys point at string literals, which live as
    // long as the program; a key made from a temporary string would dangle.
    static const std::map<std::string_view, std::vector<Key>> table = {
        {"active", {{"obj", Kind::Str}, {"value", Kind::Bool}}},
        {"destroy", {{"obj", Kind::Str}}},
        {"spawn", {{"obj", Kind::Str}, {"template", Kind::Str}}},
        {"log", {{"msg", Kind::Str}}},
        {"error", {{"msg", Kind::Str}}},
        {"scene", {{"op", Kind::Str}, {"name", Kind::Str}, {"async", Kind::Bool}}},
        {"timescale", {{"value", Kind::Num}}},
        {"quality", {{"level", Kind::Int}}},
        {"aa", {{"samples", Kind::Int}}},
        {"shadows", {{"value", Kind::Str}}},
        {"framerate", {{"value", Kind::Int}}},
        {"store", {{"key", Kind::Str}, {"value", Kind::Int}}},
        {"ads", {}},
        {"text", {{"obj", Kind::Str}, {"value", Kind::Str}}},
        {"button", {{"obj", Kind::Str}, {"interactable", Kind::Bool}}},
        {"anim", {{"obj", Kind::Str}}},
        {"nav", {{"obj", Kind::Str}}},
        {"audio", {{"op", Kind::Str}, {"clip", Kind::StrOrNull}, {"volume", Kind::Num}}},
        {"camera", {{"obj", Kind::Str}, {"enabled", Kind::Bool}}},
        {"skybox", {{"material", Kind::Str}}},
        {"light", {{"obj", Kind::Str}, {"intensity", Kind::Num}}},
        {"cursor", {{"lock", Kind::Str}, {"visible", Kind::Bool}, {"by", Kind::Str}}},
        {"url", {{"address", Kind::Str}}},
        {"quit", {}},
        {"snapshot", {{"objects", Kind::List}, {"scripts", Kind::List}, {"store", Kind::Map}, {"timescale", Kind::Num}}},
    };
    return table;
}

// Keys whose text takes one of a few values.
const std::map<std::pair<std::string_view, std::string_view>, std::set<std::string_view>>& choices() {
    // Keyed by event and key name together, since the same key means different things elsewhere:
    // "value" is limited for "shadows" but free for "text".
    static const std::map<std::pair<std::string_view, std::string_view>, std::set<std::string_view>> table = {
        {{"scene", "op"}, {"load", "loaded"}},
        {{"shadows", "value"}, {"none", "hard", "soft"}},
        {{"audio", "op"}, {"play", "stop", "oneshot", "volume"}},
        {{"cursor", "lock"}, {"none", "locked", "confined"}},
        {{"cursor", "by"}, {"engine", "touch"}},
    };
    return table;
}

// The advertising substitute's operations and events, with the keys of each.
const std::map<std::string_view, std::vector<Key>>& adsOps() {
    // An empty key list means the name alone is enough; a name missing from the table is reported
    // by checkEvent.
    static const std::map<std::string_view, std::vector<Key>> table = {
        {"init", {{"appKey", Kind::Str}}},
        {"initAdUnits", {{"appKey", Kind::Str}, {"units", Kind::List}}},
        {"trackNetworkState", {{"on", Kind::Bool}}},
        {"loadBanner", {{"size", Kind::Str}, {"position", Kind::Str}}},
        {"onApplicationPause", {{"paused", Kind::Bool}}},
        {"loadInterstitial", {}},
        {"showInterstitial", {}},
        {"showRewardedVideo", {}},
    };
    return table;
}
const std::map<std::string_view, std::vector<Key>>& adsEvents() {
    static const std::map<std::string_view, std::vector<Key>> table = {
        {"interstitialClosed", {}},
        {"rewardedVideoClosed", {}},
        {"rewardedVideoAvailabilityChanged", {{"available", Kind::Bool}}},
    };
    return table;
}

// Num takes whole numbers as well, so a volume of 1 passes, while Int also needs the parser's
// integral flag.
bool isKind(const JsonValue& v, Kind k) {
    switch (k) {
    case Kind::Str: return v.isString();
    case Kind::Bool: return v.isBool();
    case Kind::Int: return v.isNumber() && v.integral;
    case Kind::Num: return v.isNumber();
    case Kind::List: return v.isArray();
    case Kind::Map: return v.isObject();
    case Kind::StrOrNull: return v.isString() || v.isNull();
    }
    return false;
}

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Str: return "a string";
    case Kind::Bool: return "true or false";
    case Kind::Int: return "an integer";
    case Kind::Num: return "a number";
    case Kind::List: return "a list";
    case Kind::Map: return "an object";
    case Kind::StrOrNull: return "a string or null";
    }
    return "";
}

// Lives for one trace line. It keeps a view of the text and a reference to the output vector, so
// both must outlive it. The text is needed because the number check compares the spelling in the
// line, not just the parsed value.
class LineCheck {
public:
    LineCheck(std::string_view text, size_t number, std::vector<std::string>& out)
        : text_(text), prefix_(std::to_string(number) + ": "), out_(out) {}

    void problem(const std::string& message) { out_.push_back(prefix_ + message); }

    // Only the wanted keys are looked up: a missing one and one of the wrong kind are reported,
    // while extra keys pass. That is what lets the event table list just the keys an event is sure
    // to carry.
    void keys(const JsonValue& e, std::string_view what, const std::vector<Key>& wanted) {
        for (const Key& k : wanted) {
            const JsonValue* v = e.get(k.name);
            if (!v) problem(std::string(what) + " lacks \"" + k.name + "\"");
            else if (!isKind(*v, k.kind))
                problem(std::string(what) + "." + k.name + " is not " + kindName(k.kind));
        }
    }

    bool has(const JsonValue& e, const char* key) { return e.get(key) != nullptr; }

    /// Every number in `v` as the engine writes it.
    void numbers(const JsonValue& v) {
        if (v.isArray())
            for (const JsonValue& x : v.items()) numbers(x);
        else if (v.isObject())
            for (const engine::JsonMember& m : v.members()) numbers(m.value);
        else if (v.isNumber())
            number(v);
    }

private:
    void number(const JsonValue& v) {
        const std::string_view token = tokenAt(v.column);
        // A token without a point or exponent counts as an integer, and only "-0" is refused. So
        // 1000000 passes here, though %.6g would write that value as 1e+06.
        if (token.find_first_of(".eE") == std::string_view::npos) {
            if (token == "-0") problem("-0 is written 0");
            return;
        }
        // A float: the text %.6g makes of its own value.
        const double d = std::strtod(std::string(token).c_str(), nullptr);
        // General format with precision 6 matches %.6g in the C locale. Thus 0.50 is reported
        // because it comes back as 0.5, and 1.0 because it comes back as 1. The longest results,
        // such as -1.23457e+308, fit the buffer easily.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 6);
        std::string_view again(buf, static_cast<size_t>(r.ptr - buf));
        // A negative zero comes back as "-0", but the trace's form is "0"; a token of -0.0 is
        // therefore reported with "0" as the right spelling.
        if (again == "-0") again = "0";
        if (token != again) problem("number " + std::string(token) + " is not written as %.6g writes it (" +
                                    std::string(again) + ")");
    }

    // The number token that starts at a column (UTF-8 characters from 1).
    std::string_view tokenAt(uint32_t column) const {
        // Turns a character column into a byte offset by stepping over UTF-8 continuation bytes
        // (10xxxxxx). In "ı":5 the digit is at column 5; the steps go to bytes 1, 3, 4 and 5, as ı
        // takes two bytes. Counting bytes alone would land on the colon.
        size_t at = 0;
        for (uint32_t c = 1; c < column && at < text_.size(); ++c) {
            ++at;
            while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;
        }
        size_t end = at;
        while (end < text_.size() && std::string_view("+-.eE0123456789").find(text_[end]) != std::string_view::npos)
            ++end;
        return text_.substr(at, end - at);
    }

    std::string_view text_;
    std::string prefix_;
    std::vector<std::string>& out_;
};

// Applies the tables first, then the rules that tie several keys of one event together. An unknown
// event stops at once, as there is nothing to hold it against.
void checkEvent(LineCheck& c, const JsonValue& e, std::string_view ev) {
    const auto known = events().find(ev);
    if (known == events().end()) {
        c.problem("unknown event \"" + std::string(ev) + "\"");
        return;
    }
    c.keys(e, ev, known->second);
    for (const auto& [where, allowed] : choices()) {
        if (where.first != ev) continue;
        const JsonValue* v = e.get(where.second);
        // A missing or non-string value is passed over here because keys() has already reported
        // it.
        if (v && v->isString() && !allowed.count(v->text()))
            c.problem(std::string(ev) + "." + std::string(where.second) + " \"" + std::string(v->text()) +
                      "\" is not one it takes");
    }
    if (ev == "ads") {
        const JsonValue* op = e.get("op");
        const JsonValue* event = e.get("event");
        // Equal answers mean both keys are present or neither is; past this test exactly one
        // pointer is non-null, which the dereference below relies on.
        if ((op != nullptr) == (event != nullptr)) {
            c.problem("ads carries exactly one of \"op\" and \"event\"");
        } else {
            const JsonValue& name = op ? *op : *event;
            const auto& table = op ? adsOps() : adsEvents();
            // A name that is not a string is treated like one not in the table, so text() is read
            // only from strings.
            const auto it = name.isString() ? table.find(name.text()) : table.end();
            if (it == table.end()) c.problem(std::string("ads ") + (op ? "op" : "event") + " is not one the substitute has");
            else c.keys(e, "ads " + std::string(name.text()), it->second);
        }
        // All but the last four characters must be '*': "****5678" passes and "abcd5678" is
        // reported. The size test comes first because size() - 4 would wrap around on a shorter
        // key.
        if (const JsonValue* key = e.get("appKey"); key && key->isString() && key->text().size() > 4)
            if (key->text().substr(0, key->text().size() - 4).find_first_not_of('*') != std::string_view::npos)
                c.problem("ads.appKey shows more than its last four characters");
    }
    if (ev == "anim" && !(c.has(e, "play") || c.has(e, "enabled") || (c.has(e, "param") && c.has(e, "value"))))
        c.problem("anim carries \"param\" and \"value\", or \"play\", or \"enabled\"");
    if (ev == "nav" && !(c.has(e, "dest") || c.has(e, "speed"))) c.problem("nav carries \"dest\" or \"speed\"");
    if (ev == "audio") {
        const JsonValue* op = e.get("op");
        const bool atPoint = op && op->isString() && op->text() == "oneshot" && c.has(e, "at");
        // The two flags must differ. A one-shot with "at" and no "obj" passes, as does any
        // operation with "obj" alone; a one-shot with both, or audio with neither, is reported.
        // For other operations "at" does not stand in for "obj".
        if (atPoint == c.has(e, "obj")) c.problem("audio carries \"obj\", or (a one-shot at a point) \"at\"");
    }
    if (ev == "snapshot") {
        // A value that is not a list was reported by keys() above, so only the records inside a
        // real list are checked here.
        if (const JsonValue* list = e.get("objects"); list && list->isArray())
            for (const JsonValue& o : list->items())
                c.keys(o, "snapshot object",
                       {{"id", Kind::Str}, {"active", Kind::Bool}, {"layer", Kind::Int}, {"parent", Kind::StrOrNull},
                        {"pos", Kind::List}, {"rot", Kind::List}});
        if (const JsonValue* list = e.get("scripts"); list && list->isArray())
            for (const JsonValue& s : list->items())
                c.keys(s, "snapshot script",
                       {{"obj", Kind::Str}, {"script", Kind::Str}, {"enabled", Kind::Bool}, {"fields", Kind::Map}});
    }
}

}  // namespace

std::vector<std::string> checkTrace(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Lies below every valid frame, so a trace may start at frame 0 or later.
    int64_t lastFrame = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        LineCheck c(lines[i], i + 1, out);
        const engine::JsonDocument doc = engine::parseJson(lines[i]);
        if (doc.syntaxError || !doc.problems.empty()) {
            c.problem("not JSON" + (doc.problems.empty() ? std::string() : ": " + doc.problems.front().message));
            continue;
        }
        const JsonValue& e = doc.value();
        if (!e.isObject()) {
            c.problem("not an object");
            continue;
        }
        // The size test guards the two index reads. Position matters: both keys being present in
        // another order is still a problem.
        if (e.members().size() < 2 || e.members()[0].key() != "f" || e.members()[1].key() != "ev") {
            c.problem("does not open with \"f\" and \"ev\"");
            continue;
        }
        const JsonValue& f = e.members()[0].value;
        if (!f.isNumber() || !f.integral || f.integer() < 0) {
            c.problem("\"f\" is not a frame number");
        } else {
            // Equal frames pass, since one frame can write several lines. lastFrame moves even
            // after a step back, so frames 5, 3, 4 give one problem, at 3, and not a second at 4.
            if (f.integer() < lastFrame)
                c.problem("frame " + std::to_string(f.integer()) + " after frame " + std::to_string(lastFrame));
            lastFrame = f.integer();
        }
        const JsonValue& ev = e.members()[1].value;
        if (!ev.isString()) c.problem("\"ev\" is not a string");
        else checkEvent(c, e, ev.text());
        // Runs even when "ev" is unknown or not a string, so number faults on such a line still
        // show.
        c.numbers(e);
    }
    return out;
}

}  // namespace dusk::test
