#pragma once
// A JSON document read into a small tree whose every value and object key knows
// where it was written (line and column from 1; columns count UTF-8 characters,
// a tab is one), so that the scene loader can point at the very value that is
// wrong. The text is parsed by simdjson; this tree only keeps what it found,
// in as little memory as a big level allows (a value is 24 bytes).

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::engine {

class JsonMember;
class JsonBuilder;

/// One value of a document. Values are small and never change once read: a
/// container's elements sit in one block owned by the document, strings are
/// copied out of the parser (which is gone by the time anyone reads the tree),
/// and keys are stored once however often a file repeats them. A value does
/// not know its container: the document finds it when a message needs a path.
class JsonValue {
public:
    enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

    uint32_t line = 0;
    uint32_t column = 0;
    Type type = Type::Null;
    bool boolean = false;
    bool integral = false;  // a number with no fractional part (2 and 2.0 both)


    bool isNull() const { return type == Type::Null; }
    bool isBool() const { return type == Type::Bool; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }

    double number() const;
    /// The exact value when integral and within 64 bits; the nearest end of
    /// the 64-bit range when integral and beyond it; 0 otherwise.
    int64_t integer() const;
    /// The unescaped string (empty for anything else).
    std::string_view text() const { return type == Type::String ? std::string_view(u_.chars, count_) : std::string_view(); }
    std::span<const JsonValue> items() const;    // Array, else empty
    std::span<const JsonMember> members() const; // Object, in file order, repeated keys dropped

    const JsonMember* member(std::string_view key) const;
    const JsonValue* get(std::string_view key) const;

private:
    friend class JsonBuilder;

    bool exactInteger_ = false;  // u_ holds the integer itself rather than a double
    uint32_t count_ = 0;         // elements, members, or bytes of text
    union {
        double number;
        int64_t integer;
        const char* chars;
        const JsonValue* items;
        const JsonMember* members;
    } u_{};
};

class JsonMember {
public:
    JsonValue value;  // first, so that a member and its value share an address
    uint32_t line = 0;
    uint32_t column = 0;

    std::string_view key() const {
        if (!key_) return {};
        uint32_t size = 0;
        std::memcpy(&size, key_, sizeof size);
        return {key_ + sizeof size, size};
    }

private:
    friend class JsonBuilder;

    // The document's one copy of the key: its length, then its bytes.
    const char* key_ = nullptr;
};

/// A JSON problem found while reading: bad JSON (then the document is unusable)
/// or a key given twice in one object (the document is usable, the first wins).
struct JsonProblem {
    uint32_t line = 0;
    uint32_t column = 0;
    std::string path;
    std::string message;
};

/// The values of one document and the blocks they live in (neither the text
/// nor the parser outlive the reading).
class JsonTree;

struct JsonDocument {
    bool syntaxError = false;           // bad JSON: root is not usable
    std::vector<JsonProblem> problems;  // in file order
    // On the heap, so that a document can be moved or shared without moving
    // its values.
    std::shared_ptr<const JsonTree> tree;

    const JsonValue& value() const;
};

/// The largest scene or prefab file read: a level is far smaller, and memory
/// grows with the file many times over.
inline constexpr size_t kMaxSceneFileBytes = 64u << 20;
inline constexpr const char* kSceneFileTooLarge = "larger than 64 MB, the limit for scene and prefab files";

/// Parses `text` (any bytes; a leading UTF-8 byte-order mark is skipped).
JsonDocument parseJson(std::string_view text);
/// Reads and parses a regular file of at most kMaxSceneFileBytes; false when
/// it cannot be read, with the reason in `why`.
bool parseJsonFile(const std::string& path, JsonDocument& out, std::string* why = nullptr);

/// The JSON path of a value of `doc`: `objects[3].components[1].fields.SpawnPoint`,
/// `layers["8"]`; empty for the root. The first call indexes the document's
/// blocks (safe from several threads).
std::string jsonPath(const JsonDocument& doc, const JsonValue& v);
/// The path of a key (or a missing key) inside an object value of `doc`.
std::string jsonPath(const JsonDocument& doc, const JsonValue& object, std::string_view key);
/// Appends `.key` or `["key"]` to a path.
void appendKey(std::string& path, std::string_view key);

/// Deep equality of two values (positions ignored, members in any order).
bool jsonEqual(const JsonValue& a, const JsonValue& b);

}  // namespace dusk::engine
