#pragma once
// A JSON document read into a small tree whose every value and object key knows
// where it was written (line and column from 1; columns count UTF-8 characters,
// a tab is one), so that the scene loader can point at the very value that is
// wrong. The text is parsed by simdjson; this tree only keeps what it found.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::engine {

struct JsonMember;

struct JsonValue {
    enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    bool integral = false;     // a number with no fractional part (2 and 2.0 both)
    uint32_t line = 0;
    uint32_t column = 0;
    double number = 0;
    int64_t integer = 0;       // exact value when integral and within 64 bits
    std::string_view text;     // unescaped string, owned by the JsonDocument
    std::vector<JsonValue> items;     // Array
    std::vector<JsonMember> members;  // Object, in file order, repeated keys dropped

    // Where this value sits, for writing its JSON path.
    const JsonValue* parent = nullptr;
    uint32_t slot = 0;  // index in the parent's items or members

    bool isNull() const { return type == Type::Null; }
    bool isBool() const { return type == Type::Bool; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }

    const JsonMember* member(std::string_view key) const;
    const JsonValue* get(std::string_view key) const;
};

struct JsonMember {
    std::string_view key;
    uint32_t line = 0;
    uint32_t column = 0;
    JsonValue value;
};

/// A JSON problem found while reading: bad JSON (then the document is unusable)
/// or a key given twice in one object (the document is usable, the first wins).
struct JsonProblem {
    uint32_t line = 0;
    uint32_t column = 0;
    std::string path;
    std::string message;
};

struct JsonDocument {
    bool syntaxError = false;           // bad JSON: root is not usable
    std::vector<JsonProblem> problems;  // in file order
    // The tree lives on the heap with the text and the parser that own its
    // strings, so that a document can be moved without breaking parent links.
    std::shared_ptr<const JsonValue> root;

    const JsonValue& value() const { return *root; }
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

/// The JSON path of a value: `objects[3].components[1].fields.SpawnPoint`,
/// `layers["8"]`; empty for the root.
std::string jsonPath(const JsonValue& v);
/// The path of a key (or a missing key) inside an object value.
std::string jsonPath(const JsonValue& object, std::string_view key);
/// Appends `.key` or `["key"]` to a path.
void appendKey(std::string& path, std::string_view key);

/// Deep equality of two values (positions ignored, members in any order).
bool jsonEqual(const JsonValue& a, const JsonValue& b);

}  // namespace dusk::engine
