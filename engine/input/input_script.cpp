/*
 * Turns the text of an input script into commands sorted by frame, and finds the commands of a
 * given frame. Text from memory or from a file is cut into lines and fed to ScriptBuilder, which
 * gives each line its own LineParser; that parser pulls words and quoted text from a LineReader
 * and checks them against the capabilities and the script classes. The first bad line ends the
 * work: its message travels up through the parser, gains the line number and file name, and the
 * commands gathered so far are dropped. The final sort is what the lookup by frame relies on.
 */
#include "engine/input/input_script.h"

#include "engine/trace/format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

namespace dusk::engine {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string inQuotes(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

template <class T>
bool parseWhole(std::string_view s, T& out) {
    return engine::readNumber(s, out);
}

// Scene numbers are 32-bit floats; "inf" and "nan" are no position.
bool parseFloat(std::string_view s, float& out) { return parseWhole(s, out) && std::isfinite(out); }

// An integer may be written with a zero fraction ("2.0"), as in scene files.
bool parseInt(std::string_view s, int32_t& out) {
    // The second try goes through a double, so "2.0" gives 2, while "2.5" fails the trunc test and
    // "3000000000" the range test. The range must be checked before the cast, because converting a
    // double that does not fit an int32_t is undefined.
    if (parseWhole(s, out)) return true;
    double d = 0;
    if (!parseWhole(s, d) || !std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(d);
    return true;
}

bool parseBool(std::string_view s, bool& out) {
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

// Walks one line. A `#` that starts a word (at the line's start or after a
// blank) begins a comment, except inside a quoted TEXT.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // Moves past blanks as a side effect, so after a false result pos_ is on the first character
    // of a word. The other readers count on that.
    bool atEnd() {
        skipBlanks();
        return pos_ == line_.size() || line_[pos_] == '#';
    }

    std::optional<std::string_view> word() {
        if (atEnd()) return std::nullopt;
        // Only a blank ends a word, so a '#' inside one is kept: "door#2" is a single word.
        size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }

    /// TEXT: a "quoted" string, or the rest of the line up to any comment
    /// without trailing blanks. nullopt with `error` empty when there is none.
    std::optional<std::string> text(std::string& error) {
        if (atEnd()) return std::nullopt;
        if (line_[pos_] != '"') {
            // The scan can look at the character before a '#' because atEnd has already ruled out
            // a '#' at pos_ itself. So `a#1 # note` gives "a#1".
            size_t end = pos_;
            while (end < line_.size() && !(line_[end] == '#' && isBlank(line_[end - 1]))) ++end;
            std::string_view t = line_.substr(pos_, end - pos_);
            while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
            // Skips any comment too, so the line counts as used up afterwards.
            pos_ = line_.size();
            return std::string(t);
        }
        std::string out;
        for (size_t i = pos_ + 1; i < line_.size(); ++i) {
            char c = line_[i];
            if (c == '\\' && i + 1 < line_.size() && (line_[i + 1] == '"' || line_[i + 1] == '\\')) {
                out += line_[++i];
            } else if (c == '"') {
                pos_ = i + 1;
                // The closing quote must be followed by a blank or the line's end: `"a" # note` is
                // accepted, `"a"#note` is refused. The atEnd test below then allows nothing but
                // blanks or a comment.
                if (pos_ < line_.size() && !isBlank(line_[pos_])) {
                    error = "unexpected text after the closing quote";
                    return std::nullopt;
                }
                if (!atEnd()) {
                    error = "unexpected text after the closing quote";
                    return std::nullopt;
                }
                return out;
            } else {
                out += c;
            }
        }
        error = "the quoted text has no closing quote";
        return std::nullopt;
    }

private:
    void skipBlanks() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    }

    std::string_view line_;
    size_t pos_ = 0;
};

// Reads one line into `cmd`. Returns false with `error` set for a bad line;
// true with `skip` set for a blank or comment line.
class LineParser {
public:
    LineParser(std::string_view line, const SchemaProvider& classes, const InputCapabilities& caps)
        : in_(line), classes_(classes), caps_(caps) {}

    // Reads the frame, then the command word, then whatever that command takes. A false return
    // carries the message in `error`, and `cmd` may then be partly filled, so it must not be used.
    bool parse(InputCommand& cmd, bool& skip, std::string& error) {
        skip = false;
        if (in_.atEnd()) return skip = true, true;
        if (!parseFrame(cmd)) return error = std::move(error_), false;
        auto word = in_.word();
        if (!word) return error = "missing command after @" + std::to_string(cmd.frame), false;
        if (!parseCommand(*word, cmd)) return error = std::move(error_), false;
        return true;
    }

private:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool parseFrame(InputCommand& cmd) {
        // The word can be taken without a check because parse has seen that the line is not at its
        // end, and a word has at least one character.
        std::string_view w = *in_.word();
        if (w[0] != '@') return fail("expected @FRAME at the start of the line");
        std::string_view f = w.substr(1);
        if (f.empty()) return fail("missing frame number after @");
        int64_t frame = 0;
        const char* end = f.data() + f.size();
        auto [ptr, ec] = std::from_chars(f.data(), end, frame);
        // On overflow from_chars still moves past all the digits, so ptr == end shows that the
        // text was one whole number and merely too large; the sign then picks the message.
        if (ptr == end && ec == std::errc::result_out_of_range)
            return fail(f[0] == '-' ? "negative frame " + inQuotes(w) : "frame " + inQuotes(w) + " is out of range");
        double d = 0;
        bool whole = ptr == end && ec == std::errc();
        // The second test reads the text again as a double, so that "@-1.5" is reported as
        // negative, while "@1.5" falls through to "is not an integer".
        if ((whole && frame < 0) || (!whole && parseWhole(f, d) && d < 0)) return fail("negative frame " + inQuotes(w));
        if (!whole) return fail("frame " + inQuotes(w) + " is not an integer");
        cmd.frame = frame;
        return true;
    }

    // Takes exactly `n` more words; `usage` names the command's form.
    bool words(size_t n, std::string_view usage) {
        // Reads every remaining word before counting, so too many arguments are caught as well as
        // too few. The words are views into the line and last only as long as it does.
        args_.clear();
        while (auto w = in_.word()) args_.push_back(*w);
        if (args_.size() != n) return fail("wrong number of arguments: expected " + inQuotes(usage));
        return true;
    }

    bool number(std::string_view w, float& out) {
        // fail returns false, so the right side both records the message and makes the whole
        // result false. The same pattern is used for other arguments below.
        return parseFloat(w, out) || fail(inQuotes(w) + " is not a number");
    }

    bool count(std::string_view w, int32_t& out, std::string_view what) {
        int32_t v = 0;
        // Uses parseWhole directly, without the second try as a double that parseInt makes for
        // action arguments.
        if (!parseWhole(w, v)) return fail(inQuotes(w) + " is not an integer");
        if (v < 0) return fail(std::string(what) + " must not be negative: " + inQuotes(w));
        out = v;
        return true;
    }

    bool vec3(size_t first, Vec3& v) {
        // Stops at the first bad coordinate, so the message names that one. It needs args_ to hold
        // at least first + 3 words, which the callers ensure through words().
        return number(args_[first], v.x) && number(args_[first + 1], v.y) && number(args_[first + 2], v.z);
    }

    bool text(std::string& out, std::string_view usage) {
        std::string error;
        auto t = in_.text(error);
        // A message means the quoting is wrong; no message and no value means the text is missing.
        // An empty pair of quotes is a value and is accepted.
        if (!error.empty()) return fail(error);
        if (!t) return fail("wrong number of arguments: expected " + inQuotes(usage));
        out = std::move(*t);
        return true;
    }

    // A facility that comes with later work: its lines are refused whole,
    // before their arguments are looked at.
    bool unavailable() { return fail("not available yet"); }

    // Capabilities are tested before anything else, so a command that is switched off gives "not
    // available yet" even when its arguments are wrong too. Each branch sets the kind and fills
    // just the fields its command uses. Those that go through words() or text() also refuse
    // leftovers on the line.
    bool parseCommand(std::string_view word, InputCommand& cmd) {
        if ((word == "move" || word == "look") && !caps_.controller) return unavailable();
        if (word == "touch" && !caps_.touch) return unavailable();
        if (word == "ad" && !caps_.adverts) return unavailable();
        if (word == "key") {
            cmd.kind = InputKind::Key;
            if (!words(1, "key NAME")) return false;
            const std::string_view name = args_[0];
            // The touch controls have these virtual keys and no others.
            if (name != "E" && name != "Escape" && name != "Space" && name != "LeftShift")
                return fail("unknown key " + inQuotes(name) + ": expected E, Escape, Space or LeftShift");
            // These two keys depend on the controller, as move and look do; E and Escape are
            // accepted without it.
            if ((name == "Space" || name == "LeftShift") && !caps_.controller) return unavailable();
            cmd.name = name;
            return true;
        }
        if (word == "keyboard") {
            cmd.kind = InputKind::Keyboard;
            if (!words(1, "keyboard NAME")) return false;
            cmd.name = args_[0];
            return true;
        }
        if (word == "mouse") {
            cmd.kind = InputKind::Mouse;
            return words(1, "mouse N") && count(args_[0], cmd.number, "a mouse button");
        }
        if (word == "click") {
            cmd.kind = InputKind::Click;
            if (!words(1, "click OBJ")) return false;
            cmd.obj = args_[0];
            return true;
        }
        if (word == "slide") {
            cmd.kind = InputKind::Slide;
            if (!words(2, "slide OBJ VALUE")) return false;
            cmd.obj = args_[0];
            return number(args_[1], cmd.value);
        }
        if (word == "type") {
            cmd.kind = InputKind::Type;
            // The object is taken as a single word and the rest is left to text(), since words()
            // would split the TEXT at its blanks.
            auto obj = in_.word();
            if (!obj) return fail("wrong number of arguments: expected \"type OBJ TEXT\"");
            cmd.obj = *obj;
            return text(cmd.text, "type OBJ TEXT");
        }
        if (word == "put" || word == "turn") {
            cmd.kind = word == "put" ? InputKind::Put : InputKind::Turn;
            if (!words(4, word == "put" ? "put OBJ X Y Z" : "turn OBJ X Y Z")) return false;
            cmd.obj = args_[0];
            return vec3(1, cmd.vec);
        }
        if (word == "move") {
            cmd.kind = InputKind::Move;
            // Z goes into vec.z and vec.y is left alone, whereas look below puts yaw in vec.x and
            // pitch in vec.y.
            return words(2, "move X Z") && number(args_[0], cmd.vec.x) && number(args_[1], cmd.vec.z);
        }
        if (word == "look") {
            cmd.kind = InputKind::Look;
            return words(2, "look YAW PITCH") && number(args_[0], cmd.vec.x) && number(args_[1], cmd.vec.y);
        }
        if (word == "ad") return parseAd(cmd);
        if (word == "app") {
            auto sub = in_.word();
            if (!sub) return fail("wrong number of arguments: expected \"app pause\" or \"app resume\"");
            if (*sub != "pause" && *sub != "resume") return fail("unknown command " + inQuotes("app " + std::string(*sub)));
            cmd.kind = *sub == "pause" ? InputKind::AppPause : InputKind::AppResume;
            // Asking for zero words is how a command without arguments refuses anything that
            // follows it, comments aside.
            return words(0, *sub == "pause" ? "app pause" : "app resume");
        }
        if (word == "call") return parseCall(cmd);
        if (word == "snapshot") {
            cmd.kind = InputKind::Snapshot;
            return words(0, "snapshot");
        }
        if (word == "touch") {
            cmd.kind = InputKind::Touch;
            if (!words(4, "touch N down|move|up X Y")) return false;
            if (!count(args_[0], cmd.number, "a finger number")) return false;
            std::string_view ph = args_[1];
            if (ph == "down") cmd.phase = TouchPhase::Down;
            else if (ph == "move") cmd.phase = TouchPhase::Move;
            else if (ph == "up") cmd.phase = TouchPhase::Up;
            else return fail("expected down, move or up, not " + inQuotes(ph));
            // A touch position uses vec.x and vec.y, and the finger number shares cmd.number with
            // the mouse button.
            return number(args_[2], cmd.vec.x) && number(args_[3], cmd.vec.y);
        }
        return fail("unknown command " + inQuotes(word));
    }

    bool parseAd(InputCommand& cmd) {
        auto sub = in_.word();
        if (!sub) return fail("wrong number of arguments: expected \"ad close\" or \"ad available true|false\"");
        if (*sub == "close") {
            cmd.kind = InputKind::AdClose;
            return words(0, "ad close");
        }
        if (*sub == "available") {
            cmd.kind = InputKind::AdAvailable;
            if (!words(1, "ad available true|false")) return false;
            return parseBool(args_[0], cmd.flag) || fail("expected true or false, not " + inQuotes(args_[0]));
        }
        return fail("unknown command " + inQuotes("ad " + std::string(*sub)));
    }

    bool parseCall(InputCommand& cmd) {
        cmd.kind = InputKind::Call;
        constexpr std::string_view usage = "call OBJ SCRIPT ACTION [ARG]";
        auto obj = in_.word();
        // Each word is asked for only if the one before it was there, so the single test of action
        // covers all three.
        auto script = obj ? in_.word() : std::nullopt;
        auto action = script ? in_.word() : std::nullopt;
        if (!action) return fail("wrong number of arguments: expected " + inQuotes(usage));
        cmd.obj = *obj;
        cmd.script = *script;
        cmd.action = *action;

        // The class and action are looked up while parsing, so a wrong name is reported with its
        // line number and not when the frame is run.
        const ClassSchema* cls = classes_.findClass(cmd.script);
        if (!cls) return fail("unknown script class " + inQuotes(cmd.script));
        const ActionSchema* act = cls->action(cmd.action);
        if (!act) return fail(cmd.script + " has no action " + inQuotes(cmd.action));
        if (!act->isPublic) return fail(cmd.script + "." + cmd.action + " is not a public action");
        // Kept with the command because it tells which field holds the argument: text, number,
        // value or flag.
        cmd.param = act->param;
        const std::string what = cmd.script + "." + cmd.action;

        if (cmd.param == ParamKind::None) {
            if (!in_.atEnd()) return fail(what + " takes no argument");
            return true;
        }
        if (cmd.param == ParamKind::Text) {
            std::string error;
            auto t = in_.text(error);
            if (!error.empty()) return fail(error);
            // `""` sets hasArg with an empty text, while leaving the argument out does not set it,
            // so the two can be told apart.
            if (t) cmd.text = std::move(*t), cmd.hasArg = true;
            return true;
        }
        auto arg = in_.word();
        // The argument is optional: without one the line is accepted and hasArg is not set.
        if (!arg) return true;
        if (!in_.atEnd()) return fail(what + " takes one argument");
        cmd.hasArg = true;
        switch (cmd.param) {
            case ParamKind::Int:
                // Goes through parseInt, so an integer action accepts "2.0" as 2.
                return parseInt(*arg, cmd.number) || fail(what + " takes an integer, not " + inQuotes(*arg));
            case ParamKind::Float:
                return parseFloat(*arg, cmd.value) || fail(what + " takes a number, not " + inQuotes(*arg));
            case ParamKind::Bool:
                return parseBool(*arg, cmd.flag) || fail(what + " takes true or false, not " + inQuotes(*arg));
            default:
                return true;
        }
    }

    LineReader in_;
    const SchemaProvider& classes_;
    const InputCapabilities& caps_;
    std::vector<std::string_view> args_;
    std::string error_;
};

}  // namespace

// Both searches need the commands sorted by frame, as finish() leaves them. With frames 1, 3, 3,
// 7, asking for 3 gives the two in the middle and asking for 4 gives an empty span. The span
// points into the vector, so it must not be used after the commands change.
std::span<const InputCommand> InputScript::frame(int64_t f) const {
    auto lo = std::lower_bound(commands.begin(), commands.end(), f,
                               [](const InputCommand& c, int64_t v) { return c.frame < v; });
    auto hi = std::upper_bound(lo, commands.end(), f, [](int64_t v, const InputCommand& c) { return v < c.frame; });
    // Pointer and count: every C++ library's span takes that pair.
    return {commands.data() + (lo - commands.begin()), static_cast<size_t>(hi - lo)};
}

namespace {

// Lines are taken one at a time, as they are read: the first bad one ends the
// script there, however much more follows.
class ScriptBuilder {
public:
    // The file name, classes and options are held by view or reference and must outlive the
    // builder.
    ScriptBuilder(std::string_view fileName, const SchemaProvider& classes, const InputOptions& options)
        : fileName_(fileName), classes_(classes), options_(options) {}

    /// False at a bad line (result().error says which).
    bool line(std::string_view line) {
        // Counted before anything is skipped, so blank and comment lines keep the numbers in
        // messages in step with the file, starting at 1.
        ++lineNo_;
        // A byte-order mark from an editor is not part of the first line.
        if (lineNo_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        // Lines are cut at '\n', so a file with CRLF endings leaves a '\r' here that would
        // otherwise become part of the last word.
        if (line.ends_with('\r')) line.remove_suffix(1);
        InputCommand cmd;
        cmd.line = lineNo_;
        bool skip = false;
        std::string error;
        LineParser parser(line, classes_, options_.capabilities);
        if (!parser.parse(cmd, skip, error)) return fail(std::to_string(lineNo_) + ": " + error);
        // The limit is applied after parsing, so a bad line beyond it still fails the script. With
        // a limit of 100, frame 99 is kept and frame 100 dropped.
        if (skip || (options_.frameLimit && cmd.frame >= *options_.frameLimit)) return true;
        result_.script.commands.push_back(std::move(cmd));
        return true;
    }

    // `what` has to start with the line number, as it is joined to the file name with a colon.
    // Clearing the commands means a failed script has none to run.
    bool fail(const std::string& what) {
        result_.error = std::string(fileName_) + ":" + what;
        result_.script.commands.clear();
        return false;
    }

    int lineNo() const { return lineNo_; }

    InputScriptResult finish() {
        // The file may give frames in any order. The sort is stable, so commands of the same frame
        // keep the order in which they were written.
        std::stable_sort(result_.script.commands.begin(), result_.script.commands.end(),
                         [](const InputCommand& a, const InputCommand& b) { return a.frame < b.frame; });
        // Moves the result out, so finish() is the last call to make on a builder.
        return std::move(result_);
    }

private:
    std::string_view fileName_;
    const SchemaProvider& classes_;
    const InputOptions& options_;
    InputScriptResult result_;
    int lineNo_ = 0;
};

}  // namespace

InputScriptResult parseInputScript(std::string_view text, std::string_view fileName, const SchemaProvider& classes,
                                   const InputOptions& options) {
    ScriptBuilder b(fileName, classes, options);
    while (!text.empty()) {
        size_t nl = text.find('\n');
        if (!b.line(text.substr(0, nl))) return b.finish();
        // After the last line the text is used up, so a newline at the very end does not add an
        // empty line.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    return b.finish();
}

InputScriptResult readInputScript(const std::string& path, const SchemaProvider& classes,
                                  const InputOptions& options) {
    auto unreadable = [&](int err) {
        InputScriptResult r;
        r.error = path + ": cannot read the input script: " + std::strerror(err);
        return r;
    };
    std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) return unreadable(errno);
    // For stdin the pointer is null, and unique_ptr does not call its deleter on null, so stdin
    // stays open.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f == stdin ? nullptr : f, &std::fclose);

    // Read a piece at a time and parsed line by line, counting what was read,
    // so that neither a never-ending input nor a bad line far down costs more
    // than the limit.
    ScriptBuilder b(path, classes, options);
    std::string pending;  // the line read so far
    char buf[65536];
    size_t total = 0;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        total += n;
        std::string_view chunk(buf, n);
        // Each newline completes the line in pending, which may have begun in an earlier chunk:
        // "@2 cl" then "ick door\n" gives one line, "@2 click door".
        for (size_t nl; (nl = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(nl + 1)) {
            pending.append(chunk.substr(0, nl));
            if (!b.line(pending)) return b.finish();
            pending.clear();
        }
        pending.append(chunk);
        // Tested once per chunk, after its complete lines are parsed, so a bad line in that chunk
        // is reported first. The test also bounds pending when the input has no newlines. The
        // number reported is that of the line after the last one parsed.
        if (total > kMaxInputScriptBytes) {
            b.fail(std::to_string(b.lineNo() + 1) + ": the input script goes on past 16 MB, the limit");
            return b.finish();
        }
    }
    // fread gives 0 both at the end and on an error, so the two are told apart here. A read error
    // replaces the whole result, including the lines already parsed.
    if (std::ferror(f)) return unreadable(errno ? errno : EIO);
    // The last line may lack a newline and is then still waiting in pending.
    if (!pending.empty() && !b.line(pending)) return b.finish();
    return b.finish();
}

}  // namespace dusk::engine
