#include "engine/scene/json_tree.h"

#include <simdjson.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace dusk::engine {

namespace od = simdjson::ondemand;

// The one way into a value's private parts: the reader fills them in.
class JsonBuilder {
public:
    static void setNumber(JsonValue& v, double d) {
        v.u_.number = d;
        v.exactInteger_ = false;
    }
    static void setInteger(JsonValue& v, int64_t i) {
        v.u_.integer = i;
        v.exactInteger_ = true;
    }
    static void setText(JsonValue& v, const char* chars, uint32_t size) {
        v.u_.chars = chars;
        v.count_ = size;
    }
    static void setItems(JsonValue& v, JsonValue* items, uint32_t n) {
        v.u_.items = items;
        v.count_ = n;
    }
    static void setKey(JsonMember& m, const char* key) { m.key_ = key; }
    static void setMembers(JsonValue& v, JsonMember* members, uint32_t n) {
        v.u_.members = members;
        v.count_ = n;
    }
};

// Values and members hold no resources: blocks of them are copied as bytes
// and dropped with the document without running anything.
static_assert(std::is_trivially_copyable_v<JsonValue> && std::is_trivially_destructible_v<JsonValue>);
static_assert(std::is_trivially_copyable_v<JsonMember> && std::is_trivially_destructible_v<JsonMember>);
static_assert(sizeof(JsonValue) == 24, "a value is meant to stay small: a big level holds millions");
static_assert(sizeof(JsonMember) == 40, "a member is meant to stay small: a big level holds millions");

double JsonValue::number() const {
    if (type != Type::Number) return 0;
    return exactInteger_ ? static_cast<double>(u_.integer) : u_.number;
}

int64_t JsonValue::integer() const {
    if (type != Type::Number || !integral) return 0;
    if (exactInteger_) return u_.integer;
    // Held as a double: exact below 2^53, and beyond the 64-bit range only
    // when it does not fit at all (unsigned 2^63 and up, 1e30, 1e19).
    const double d = u_.number;
    if (std::fabs(d) < 9.0e18) return static_cast<int64_t>(d);
    return d < 0 ? INT64_MIN : INT64_MAX;
}

std::span<const JsonValue> JsonValue::items() const {
    if (type != Type::Array || count_ == 0) return {};
    return {u_.items, count_};
}

std::span<const JsonMember> JsonValue::members() const {
    if (type != Type::Object || count_ == 0) return {};
    return {u_.members, count_};
}

const JsonMember* JsonValue::member(std::string_view key) const {
    for (const auto& m : members())
        if (m.key() == key) return &m;
    return nullptr;
}

const JsonValue* JsonValue::get(std::string_view key) const {
    const JsonMember* m = member(key);
    return m ? &m->value : nullptr;
}

namespace {

bool isIdentifier(std::string_view key) {
    if (key.empty()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        bool ok = c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80 ||
                  (i > 0 && c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

void appendIndex(std::string& path, size_t i) {
    path += '[';
    path += std::to_string(i);
    path += ']';
}

// Turns byte offsets into line and column. Values are visited in file order,
// so the cursor only ever moves forward (it restarts if asked to go back).
class PositionCursor {
public:
    explicit PositionCursor(std::string_view text) : text_(text) {}

    void locate(size_t offset, uint32_t& line, uint32_t& column) {
        if (offset > text_.size()) offset = text_.size();
        if (offset < offset_) {
            offset_ = 0;
            line_ = 1;
            column_ = 1;
        }
        const char* s = text_.data();
        for (; offset_ < offset; ++offset_) {
            unsigned char c = static_cast<unsigned char>(s[offset_]);
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column_;
            }
        }
        // Standing on a continuation byte (bad UTF-8 aside) cannot happen for a
        // token start, so the column is that of the character at `offset`.
        line = line_;
        column = column_;
    }

private:
    std::string_view text_;
    size_t offset_ = 0;
    uint32_t line_ = 1;
    uint32_t column_ = 1;
};


// simdjson says that a document is bad, but not always where: it reports an
// unbalanced document at its first brace, or trailing text as an early end.
// When it refuses a document, this strict pass over the text finds the first
// bad character itself, with the path of the value it sits in.
struct SyntaxFault {
    bool found = false;
    size_t offset = 0;
    std::string message;
    std::string path;
};

class SyntaxScanner {
public:
    explicit SyntaxScanner(std::string_view text) : s_(text) {}

    SyntaxFault run() {
        skipBlank();
        if (i_ >= s_.size()) return fault(i_, "empty document");
        if (!value()) return fault_;
        skipBlank();
        if (i_ < s_.size()) return fault(i_, "unexpected content after the end of the document");
        return {};
    }

private:
    struct Frame {
        bool isObject = false;
        bool inItem = false;  // inside a member's (or element's) value, not between them
        size_t index = 0;
        std::string key;
    };

    SyntaxFault fault(size_t at, std::string message) {
        fault_.found = true;
        fault_.offset = at;
        fault_.message = std::move(message);
        std::string path;
        for (const Frame& f : stack_) {
            if (!f.inItem) break;
            if (f.isObject) appendKey(path, f.key);
            else appendIndex(path, f.index);
        }
        fault_.path = path;
        return fault_;
    }
    bool fail(size_t at, std::string message) {
        fault(at, std::move(message));
        return false;
    }
    bool failHere(const char* expected) {
        if (i_ >= s_.size()) return fail(i_, "unexpected end of file");
        return fail(i_, std::string("unexpected character: expected ") + expected);
    }

    void skipBlank() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }

    // Iterative, so that deep nesting cannot overflow the stack.
    bool value() {
        for (;;) {
            skipBlank();
            if (i_ >= s_.size()) return fail(i_, "unexpected end of file");
            if (!stack_.empty() && !stack_.back().isObject) stack_.back().inItem = true;
            char c = s_[i_];
            if (c == '{' || c == '[') {
                if (stack_.size() >= kMaxDepth) return fail(i_, "too deeply nested");
                stack_.push_back({c == '{', false, 0, {}});
                ++i_;
                skipBlank();
                if (i_ < s_.size() && s_[i_] == (c == '{' ? '}' : ']')) {
                    ++i_;
                    stack_.pop_back();
                    if (!afterValue()) return false;
                    if (stack_.empty()) return true;
                    continue;
                }
                if (c == '{' && !key()) return false;
                continue;
            }
            if (!scalar()) return false;
            if (!afterValue()) return false;
            if (stack_.empty()) return true;
        }
    }

    // After a value inside a container: a comma and the next member, or the end.
    bool afterValue() {
        while (!stack_.empty()) {
            skipBlank();
            Frame& f = stack_.back();
            f.inItem = false;
            char close = f.isObject ? '}' : ']';
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                ++f.index;
                if (f.isObject) return key();
                return true;
            }
            if (i_ < s_.size() && s_[i_] == close) {
                ++i_;
                stack_.pop_back();
                continue;
            }
            return failHere(f.isObject ? "',' or '}'" : "',' or ']'");
        }
        return true;
    }

    bool key() {
        skipBlank();
        if (i_ >= s_.size() || s_[i_] != '"') return failHere("a key in double quotes");
        std::string k;
        if (!string(&k)) return false;
        stack_.back().key = k;
        stack_.back().inItem = true;
        skipBlank();
        if (i_ >= s_.size() || s_[i_] != ':') return failHere("':'");
        ++i_;
        return true;
    }

    bool literal(std::string_view word) {
        for (size_t k = 0; k < word.size(); ++k, ++i_)
            if (i_ >= s_.size() || s_[i_] != word[k]) return failHere("a value");
        return true;
    }

    bool scalar() {
        char c = s_[i_];
        if (c == '"') return string(nullptr);
        if (c == 't') return literal("true");
        if (c == 'f') return literal("false");
        if (c == 'n') return literal("null");
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        return failHere("a value");
    }

    bool digits() {
        if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return failHere("a digit");
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        return true;
    }

    bool number() {
        if (s_[i_] == '-') ++i_;
        if (i_ < s_.size() && s_[i_] == '0') {
            ++i_;
            if (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') return fail(i_, "a number cannot start with 0");
        } else if (!digits()) {
            return false;
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (!digits()) return false;
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (!digits()) return false;
        }
        return true;
    }

    bool string(std::string* out) {
        ++i_;  // the opening quote
        for (;;) {
            if (i_ >= s_.size()) return fail(i_, "unterminated string");
            auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20) return fail(i_, "control character in a string");
            if (c == '\\') {
                if (i_ + 1 >= s_.size()) return fail(i_ + 1, "unterminated string");
                char e = s_[i_ + 1];
                if (e == 'u') {
                    for (size_t k = 2; k < 6; ++k)
                        if (i_ + k >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_ + k])))
                            return fail(i_, "bad \\u escape");
                    i_ += 6;
                    continue;
                }
                if (!std::strchr("\"\\/bfnrt", e) || e == '\0') return fail(i_, "bad escape");
                if (out) *out += e;
                i_ += 2;
                continue;
            }
            size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            bool ok = len > 0 && i_ + len <= s_.size();
            for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s_[i_ + k]) & 0xC0) == 0x80;
            if (ok && len > 1) {
                uint32_t cp = c & (0x7F >> len);
                for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (s_[i_ + k] & 0x3F);
                ok = !(len == 2 && cp < 0x80) && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
                     cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
            }
            if (!ok) return fail(i_, "invalid UTF-8");
            if (out) out->append(s_.data() + i_, len);
            i_ += len;
        }
    }

public:
    // simdjson's own limit.
    static constexpr size_t kMaxDepth = 1024;

private:
    std::string_view s_;
    size_t i_ = 0;
    std::vector<Frame> stack_;
    SyntaxFault fault_;
};

// The blocks a document's values, members and strings live in. A block is
// filled front to back and never moves; blocks grow with the document, so
// that a small prefab stays small and a big level is not a heap of pieces.
class Arena {
public:
    void* take(size_t bytes, size_t align) {
        size_t pad = padding(align);
        if (bytes + pad > left_) {
            if (bytes > kLargest / 4) return own(bytes);
            next_ = std::min(kLargest, std::max(next_ * 2, bytes + align));
            blocks_.emplace_back(new std::byte[next_]);
            cur_ = blocks_.back().get();
            left_ = next_;
            pad = padding(align);
        }
        void* p = cur_ + pad;
        cur_ += pad + bytes;
        left_ -= pad + bytes;
        return p;
    }

    template <class T>
    T* copy(const T* from, size_t n) {
        if (n == 0) return nullptr;
        auto* to = static_cast<T*>(take(n * sizeof(T), alignof(T)));
        std::memcpy(static_cast<void*>(to), from, n * sizeof(T));
        return to;
    }

private:
    static constexpr size_t kLargest = 256u << 10;

    size_t padding(size_t align) const {
        return (align - reinterpret_cast<uintptr_t>(cur_) % align) % align;
    }
    void* own(size_t bytes) {
        blocks_.emplace_back(new std::byte[bytes]);
        return blocks_.back().get();
    }

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* cur_ = nullptr;
    size_t left_ = 0;
    size_t next_ = 2048;
};

}  // namespace

class JsonTree {
public:
    Arena arena;
    JsonValue root;

    // Where a value sits: its container and its index there, or nothing for
    // the root (and for a value of another document).
    struct Place {
        const JsonValue* container = nullptr;
        uint32_t slot = 0;
    };
    Place find(const JsonValue& v) const {
        std::call_once(indexed_, [this] { index(); });
        const auto at = reinterpret_cast<uintptr_t>(&v);
        auto it = std::upper_bound(blocks_.begin(), blocks_.end(), at,
                                   [](uintptr_t a, const Block& b) { return a < b.begin; });
        if (it == blocks_.begin()) return {};
        --it;
        if (at >= it->end) return {};
        const size_t size = it->container->isArray() ? sizeof(JsonValue) : sizeof(JsonMember);
        return {it->container, static_cast<uint32_t>((at - it->begin) / size)};
    }

private:
    struct Block {
        uintptr_t begin = 0;
        uintptr_t end = 0;
        const JsonValue* container = nullptr;
    };

    // Only paths need it, and only messages need paths: built on the first.
    void index() const {
        std::vector<const JsonValue*> todo{&root};
        while (!todo.empty()) {
            const JsonValue* v = todo.back();
            todo.pop_back();
            if (!v->items().empty()) {
                blocks_.push_back({reinterpret_cast<uintptr_t>(v->items().data()),
                                   reinterpret_cast<uintptr_t>(v->items().data() + v->items().size()), v});
                for (const JsonValue& x : v->items()) todo.push_back(&x);
            } else if (!v->members().empty()) {
                blocks_.push_back({reinterpret_cast<uintptr_t>(v->members().data()),
                                   reinterpret_cast<uintptr_t>(v->members().data() + v->members().size()), v});
                for (const JsonMember& m : v->members()) todo.push_back(&m.value);
            }
        }
        std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) { return a.begin < b.begin; });
    }

    mutable std::once_flag indexed_;
    mutable std::vector<Block> blocks_;
};

const JsonValue& JsonDocument::value() const { return tree->root; }

namespace {

struct Segment {
    std::string_view key;
    size_t index = 0;
    bool isKey = false;
};

class Builder {
public:
    Builder(JsonDocument& doc, JsonTree& st, std::string_view text)
        : doc_(doc), root_(st.root), arena_(st.arena), text_(text), cursor_(text_) {}

    void run(od::parser& parser, simdjson::padded_string_view input) {
        // simdjson asserts (in debug builds) rather than failing on nesting
        // beyond its limit: such a document never reaches it.
        if (deeperThan(SyntaxScanner::kMaxDepth)) {
            fail(nullptr, "too deeply nested");
            return;
        }
        od::document d;
        auto err = parser.iterate(input).get(d);
        if (err) {
            stage1Failure(err);
            return;
        }
        docp_ = &d;
        const char* p = nullptr;
        std::string_view tok;
        if (d.raw_json_token().get(tok)) {
            fail(nullptr, "unexpected end of file");
            return;
        }
        p = tok.data();
        od::json_type t;
        if (d.type().get(t)) {
            fail(p, "unexpected character");
            return;
        }
        JsonValue& root = root_;
        position(p, root);
        switch (t) {
        case od::json_type::object: {
            od::object o;
            if (auto e = d.get_object().get(o)) {
                // An unbalanced document is refused before anything is read:
                // what is missing is at its end.
                if (e == simdjson::INCOMPLETE_ARRAY_OR_OBJECT) fail(nullptr, "unexpected end of file");
                else fail(p, "unexpected character");
                return;
            }
            if (!object(o, root)) return;
            break;
        }
        case od::json_type::array: {
            od::array a;
            if (auto e = d.get_array().get(a)) {
                // An unbalanced document is refused before anything is read:
                // what is missing is at its end.
                if (e == simdjson::INCOMPLETE_ARRAY_OR_OBJECT) fail(nullptr, "unexpected end of file");
                else fail(p, "unexpected character");
                return;
            }
            if (!array(a, root)) return;
            break;
        }
        default: {
            // A lone scalar: still JSON. The loader says it wants an object.
            od::value v;
            if (d.get_value().get(v)) {
                // simdjson refuses scalar documents through get_value; read them directly.
                if (!rootScalar(d, t, p, root)) return;
            } else if (!scalar(v, t, p, root)) {
                return;
            }
        }
        }
        // Past the root value the iterator must be out of tokens.
        const char* rest = nullptr;
        if (!d.current_location().get(rest) && rest) {
            fail(rest, "unexpected content after the end of the document");
            return;
        }
    }

private:
    bool deeperThan(size_t limit) const {
        size_t depth = 0;
        bool inString = false;
        for (size_t i = 0; i < text_.size(); ++i) {
            char c = text_[i];
            if (inString) {
                if (c == '\\') ++i;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > limit) return true;
            } else if ((c == ']' || c == '}') && depth > 0) {
                --depth;
            }
        }
        return false;
    }

    void position(const char* p, JsonValue& v) {
        cursor_.locate(static_cast<size_t>(p - text_.data()), v.line, v.column);
    }

    std::string currentPath() const {
        std::string s;
        for (const auto& seg : stack_) {
            if (seg.isKey) {
                if (s.empty() && isIdentifier(seg.key)) s += seg.key;
                else appendKey(s, seg.key);
            } else {
                appendIndex(s, seg.index);
            }
        }
        return s;
    }

    // Reports bad JSON at `p` (the first bad character), or at the end of the
    // text when the parser ran out of it.
    bool fail(const char* p, std::string_view message) {
        if (doc_.syntaxError) return false;
        JsonProblem pr;
        size_t off = p ? static_cast<size_t>(p - text_.data()) : text_.size();
        pr.path = currentPath();
        pr.message = message;
        // Our own pass knows better where the document goes wrong.
        SyntaxFault f = SyntaxScanner(text_).run();
        if (f.found) {
            off = f.offset;
            pr.path = std::move(f.path);
            pr.message = std::move(f.message);
        }
        cursor_.locate(off, pr.line, pr.column);
        // Bad JSON is the one error of its file.
        doc_.problems.clear();
        doc_.problems.push_back(std::move(pr));
        doc_.syntaxError = true;
        return false;
    }

    bool failHere(std::string_view message) {
        const char* loc = nullptr;
        if (!docp_ || docp_->current_location().get(loc)) loc = nullptr;
        return fail(loc, message);
    }

    // Stage-1 failures come without a position; find the first bad byte
    // ourselves (only a string's bounds need tracking for that).
    void stage1Failure(simdjson::error_code err) {
        const char* s = text_.data();
        size_t n = text_.size();
        if (err == simdjson::UTF8_ERROR) {
            size_t i = 0;
            while (i < n) {
                unsigned char c = static_cast<unsigned char>(s[i]);
                size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
                bool ok = len > 0 && i + len <= n;
                for (size_t k = 1; ok && k < len; ++k)
                    ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
                if (ok && len > 1) {
                    uint32_t cp = c & (0x7F >> len);
                    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
                    ok = !(len == 2 && cp < 0x80) && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
                         cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
                }
                if (!ok) {
                    failAtByte(i, "invalid UTF-8");
                    return;
                }
                i += len;
            }
            fail(nullptr, "invalid UTF-8");
            return;
        }
        if (err == simdjson::UNESCAPED_CHARS || err == simdjson::UNCLOSED_STRING) {
            bool inString = false;
            for (size_t i = 0; i < n; ++i) {
                unsigned char c = static_cast<unsigned char>(s[i]);
                if (inString) {
                    if (c == '\\') ++i;
                    else if (c == '"') inString = false;
                    else if (c < 0x20) {
                        failAtByte(i, "control character in a string");
                        return;
                    }
                } else if (c == '"') {
                    inString = true;
                }
            }
            fail(nullptr, "unterminated string");
            return;
        }
        if (err == simdjson::EMPTY) {
            fail(nullptr, "empty document");
            return;
        }
        fail(s, simdjson::error_message(err));
    }

    void failAtByte(size_t i, std::string_view message) { fail(text_.data() + i, message); }

    bool value(od::value v, JsonValue& out) {
        std::string_view tok = v.raw_json_token();
        const char* p = tok.data();
        position(p, out);
        od::json_type t;
        if (v.type().get(t)) return fail(p, "unexpected character");
        switch (t) {
        case od::json_type::object: {
            od::object o;
            if (v.get_object().get(o)) return fail(p, "unexpected character");
            return object(o, out);
        }
        case od::json_type::array: {
            od::array a;
            if (v.get_array().get(a)) return fail(p, "unexpected character");
            return array(a, out);
        }
        default:
            return scalar(v, t, p, out);
        }
    }

    template <class V>
    bool readScalar(V& v, od::json_type t, const char* p, JsonValue& out) {
        switch (t) {
        case od::json_type::string: {
            out.type = JsonValue::Type::String;
            std::string_view text;
            if (v.get_string().get(text)) return fail(p, "bad string");
            // The parser's buffer goes with the parser.
            JsonBuilder::setText(out, arena_.copy(text.data(), text.size()), static_cast<uint32_t>(text.size()));
            return true;
        }
        case od::json_type::boolean: {
            out.type = JsonValue::Type::Bool;
            if (v.get_bool().get(out.boolean)) return fail(p, "unexpected character");
            return true;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (v.is_null().get(isNull) || !isNull) return fail(p, "unexpected character");
            out.type = JsonValue::Type::Null;
            return true;
        }
        case od::json_type::number: {
            out.type = JsonValue::Type::Number;
            od::number num;
            if (v.get_number().get(num)) {
                // A well-formed number simdjson cannot hold (1e999, 2^70) is still JSON:
                // read it as a double; range checks come later.
                const char* bad = numberErrorAt(p);
                if (bad != p) return fail(bad, "bad number");
                // An integer that simdjson refuses is beyond 64 bits, so its
                // double stands beyond them too.
                std::string token(p, numberEnd(p));
                JsonBuilder::setNumber(out, std::strtod(token.c_str(), nullptr));
                out.integral = token.find_first_of(".eE") == std::string::npos;
                return true;
            }
            switch (num.get_number_type()) {
            case od::number_type::signed_integer:
                JsonBuilder::setInteger(out, num.get_int64());
                out.integral = true;
                break;
            case od::number_type::unsigned_integer:
                JsonBuilder::setNumber(out, static_cast<double>(num.get_uint64()));
                out.integral = true;
                break;
            default: {
                double d = num.get_double();
                JsonBuilder::setNumber(out, d);
                out.integral = std::isfinite(d) && std::floor(d) == d;
            }
            }
            return true;
        }
        default:
            return fail(p, "unexpected character");
        }
    }

    bool scalar(od::value& v, od::json_type t, const char* p, JsonValue& out) { return readScalar(v, t, p, out); }
    bool rootScalar(od::document& d, od::json_type t, const char* p, JsonValue& out) {
        return readScalar(d, t, p, out);
    }

    const char* numberEnd(const char* p) const {
        const char* end = text_.data() + text_.size();
        const char* q = p;
        while (q < end && (std::isdigit(static_cast<unsigned char>(*q)) || *q == '-' || *q == '+' || *q == '.' ||
                           *q == 'e' || *q == 'E'))
            ++q;
        return q;
    }

    // The first character that cannot belong to a JSON number, for "1.5x" or "01".
    const char* numberErrorAt(const char* p) const {
        const char* end = text_.data() + text_.size();
        const char* q = p;
        if (q < end && *q == '-') ++q;
        if (q < end && *q == '0') {
            ++q;
        } else {
            if (q >= end || *q < '1' || *q > '9') return q;
            while (q < end && *q >= '0' && *q <= '9') ++q;
        }
        if (q < end && *q == '.') {
            ++q;
            if (q >= end || *q < '0' || *q > '9') return q;
            while (q < end && *q >= '0' && *q <= '9') ++q;
        }
        if (q < end && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q < end && (*q == '+' || *q == '-')) ++q;
            if (q >= end || *q < '0' || *q > '9') return q;
            while (q < end && *q >= '0' && *q <= '9') ++q;
        }
        // A well-formed number that does not fit (1e999) is bad from its start.
        if (q < end && !(*q == ',' || *q == ']' || *q == '}' || *q == ' ' || *q == '\t' || *q == '\n' || *q == '\r'))
            return q;
        return p;
    }

    // A container's elements gather at the end of a scratch list (its own
    // elements' elements come and go before them) and move to their block
    // in one piece when it closes.
    bool array(od::array& a, JsonValue& out) {
        out.type = JsonValue::Type::Array;
        const size_t base = items_.size();
        size_t i = 0;
        for (auto elem : a) {
            od::value ev;
            if (std::move(elem).get(ev)) return failHere("unexpected character");
            stack_.push_back({{}, i, false});
            JsonValue item;
            bool ok = value(ev, item);
            stack_.pop_back();
            if (!ok) return false;
            items_.push_back(item);
            ++i;
        }
        if (doc_.syntaxError) return false;
        JsonValue* block = arena_.copy(items_.data() + base, items_.size() - base);
        JsonBuilder::setItems(out, block, static_cast<uint32_t>(items_.size() - base));
        items_.resize(base);
        return true;
    }

    bool object(od::object& o, JsonValue& out) {
        out.type = JsonValue::Type::Object;
        const size_t base = members_.size();
        for (auto fieldResult : o) {
            od::field f;
            if (std::move(fieldResult).get(f)) return failHere("unexpected character");
            const char* kp = reinterpret_cast<const char*>(f.key().raw()) - 1;
            std::string_view key;
            if (f.unescaped_key().get(key)) return fail(kp, "bad string");
            JsonMember m;
            cursor_.locate(static_cast<size_t>(kp - text_.data()), m.line, m.column);
            JsonBuilder::setKey(m, intern(key));
            stack_.push_back({key, 0, true});
            bool repeated = false;
            for (size_t k = base; k < members_.size(); ++k)
                if (members_[k].key() == key) repeated = true;
            if (repeated) {
                JsonProblem pr;
                pr.line = m.line;
                pr.column = m.column;
                pr.path = currentPath();
                pr.message = "key \"" + std::string(key) + "\" given twice";
                doc_.problems.push_back(std::move(pr));
            }
            bool ok = value(f.value(), m.value);
            stack_.pop_back();
            if (!ok) return false;
            if (!repeated) members_.push_back(m);
        }
        if (doc_.syntaxError) return false;
        JsonMember* block = arena_.copy(members_.data() + base, members_.size() - base);
        JsonBuilder::setMembers(out, block, static_cast<uint32_t>(members_.size() - base));
        members_.resize(base);
        return true;
    }

    // A file names the same few keys over and over: each is stored once,
    // its length first (what JsonMember::key reads).
    const char* intern(std::string_view key) {
        auto it = keys_.find(key);
        if (it != keys_.end()) return it->data() - sizeof(uint32_t);
        const auto size = static_cast<uint32_t>(key.size());
        auto* kept = static_cast<char*>(arena_.take(sizeof size + key.size(), alignof(uint32_t)));
        std::memcpy(kept, &size, sizeof size);
        if (!key.empty()) std::memcpy(kept + sizeof size, key.data(), key.size());
        keys_.insert(std::string_view(kept + sizeof size, key.size()));
        return kept;
    }

    JsonDocument& doc_;
    JsonValue& root_;
    Arena& arena_;
    std::vector<JsonValue> items_;
    std::vector<JsonMember> members_;
    std::unordered_set<std::string_view> keys_;
    std::string_view text_;
    PositionCursor cursor_;
    od::document* docp_ = nullptr;
    std::vector<Segment> stack_;
};

}  // namespace

void appendKey(std::string& path, std::string_view key) {
    if (isIdentifier(key)) {
        if (!path.empty()) path += '.';
        path += key;
        return;
    }
    path += "[\"";
    for (char c : key) {
        if (c == '"' || c == '\\') path += '\\';
        path += c;
    }
    path += "\"]";
}

std::string jsonPath(const JsonDocument& doc, const JsonValue& v) {
    std::vector<JsonTree::Place> chain;
    for (JsonTree::Place p = doc.tree->find(v); p.container; p = doc.tree->find(*p.container)) chain.push_back(p);
    std::string s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it->container->isArray()) appendIndex(s, it->slot);
        else appendKey(s, it->container->members()[it->slot].key());
    }
    return s;
}

std::string jsonPath(const JsonDocument& doc, const JsonValue& object, std::string_view key) {
    std::string s = jsonPath(doc, object);
    appendKey(s, key);
    return s;
}

bool jsonEqual(const JsonValue& a, const JsonValue& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case JsonValue::Type::Null: return true;
    case JsonValue::Type::Bool: return a.boolean == b.boolean;
    case JsonValue::Type::Number: return a.number() == b.number();
    case JsonValue::Type::String: return a.text() == b.text();
    case JsonValue::Type::Array: {
        auto x = a.items();
        auto y = b.items();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!jsonEqual(x[i], y[i])) return false;
        return true;
    }
    case JsonValue::Type::Object:
        if (a.members().size() != b.members().size()) return false;
        for (const auto& m : a.members()) {
            const JsonValue* o = b.get(m.key());
            if (!o || !jsonEqual(m.value, *o)) return false;
        }
        return true;
    }
    return false;
}

namespace {
// The parser and everything it allocated are gone when this returns; the
// caller drops the text, so that only the tree is left for the loader.
JsonDocument parsePadded(simdjson::padded_string_view input) {
    auto st = std::make_shared<JsonTree>();
    JsonDocument doc;
    {
        od::parser parser;
        Builder b(doc, *st, std::string_view(input.data(), input.size()));
        b.run(parser, input);
    }
    doc.tree = std::move(st);
    return doc;
}

// A byte-order mark that an editor put first is not part of the document.
std::string_view withoutMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace

JsonDocument parseJson(std::string_view text) {
    const simdjson::padded_string input(withoutMark(text));
    return parsePadded(input);
}

bool parseJsonFile(const std::string& path, JsonDocument& out, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Only a regular file: a FIFO or a device would block or never end.
    // Opened without waiting, so that a FIFO is seen for what it is rather than blocking.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("cannot read the file");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return fail("cannot read the file");
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, &std::fclose);
    // Counted while reading, whatever the file said its size was. Read
    // straight into a buffer with the parser's padding behind the text, so
    // that the text is held once.
    std::string text;
    const auto said = static_cast<uint64_t>(st.st_size);
    if (said <= kMaxSceneFileBytes) text.reserve(static_cast<size_t>(said) + simdjson::SIMDJSON_PADDING);
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (text.size() + n > kMaxSceneFileBytes) return fail(kSceneFileTooLarge);
        text.append(buf, n);
    }
    if (std::ferror(f)) return fail("cannot read the file");
    closer.reset();
    const size_t size = text.size();
    const size_t mark = size - withoutMark(text).size();
    text.resize(size + simdjson::SIMDJSON_PADDING, '\0');
    out = parsePadded(simdjson::padded_string_view(text.data() + mark, size - mark, text.size() - mark));
    return true;
}

}  // namespace dusk::engine
