#pragma once
// The trace: JSON Lines, one event per line, `{"f":12,"ev":"active",...}`
// with keys in the order they are added and no spaces. A run writes it to a
// file or standard output, or nowhere; tests collect it in memory.

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/trace/format.h"
#include "platform/math.h"

namespace dusk::engine {

/// Builds compact JSON text. Keys and values go in the order given; the
/// writer adds commas. Misuse (a value without a key inside an object) is the
/// caller's bug and is not checked.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);

    JsonWriter& value(bool v);
    JsonWriter& value(float v);   // a 32-bit float field, as `%.6g` writes its value
    JsonWriter& value(double v);
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    JsonWriter& value(T v) {
        separate();
        out_ += std::to_string(v);
        return *this;
    }
    JsonWriter& value(std::string_view v);
    JsonWriter& value(const char* v) { return v ? value(std::string_view(v)) : null(); }
    JsonWriter& value(const std::string& v) { return value(std::string_view(v)); }
    JsonWriter& value(std::nullptr_t) { return null(); }
    JsonWriter& value(Vec3 v);  // [x,y,z]
    template <class T>
    JsonWriter& value(const std::optional<T>& v) {
        return v ? value(*v) : null();
    }
    JsonWriter& null();
    /// Text that is JSON already, as one value.
    JsonWriter& raw(std::string_view json);

    /// key(k) then value(v).
    template <class T>
    JsonWriter& field(std::string_view k, const T& v) {
        key(k);
        return value(v);
    }

    const std::string& str() const { return out_; }
    std::string take();

private:
    void separate();

    std::string out_;
    std::vector<bool> first_;  // per open object or array: nothing written in it yet
    bool afterKey_ = false;
};

/// One event: `{"f":F,"ev":EV` then the fields added, closed by finish().
class TraceLine {
public:
    TraceLine(int64_t frame, std::string_view ev);

    template <class T>
    TraceLine& field(std::string_view k, const T& v) {
        w_.field(k, v);
        return *this;
    }
    TraceLine& null(std::string_view k) {
        w_.key(k).null();
        return *this;
    }
    /// For nested values (snapshot lists, `ads` lists): `json().key("units").beginArray()...`.
    JsonWriter& json() { return w_; }

    /// The finished line, without its newline. The line is spent after this.
    std::string finish();

private:
    JsonWriter w_;
};

struct TraceSinkResult;

/// Where trace lines go. Writing to a disabled sink does nothing; callers may
/// ask enabled() to skip building lines nobody reads.
class TraceSink {
public:
    TraceSink() = default;  // writes nowhere
    static TraceSink none() { return {}; }
    static TraceSink memory();
    /// A file (created or truncated), or standard output for "-".
    static TraceSinkResult open(const std::string& path);

    ~TraceSink();
    TraceSink(TraceSink&& o) noexcept;
    TraceSink& operator=(TraceSink&& o) noexcept;
    TraceSink(const TraceSink&) = delete;
    TraceSink& operator=(const TraceSink&) = delete;

    bool enabled() const { return kind_ != Kind::None; }

    /// Writes one line; `line` holds no newline.
    void write(std::string_view line);
    void write(TraceLine& line) {
        if (enabled()) write(line.finish());
    }

    /// The lines written so far, for a memory sink.
    const std::vector<std::string>& lines() const { return lines_; }

    /// Hands buffered lines to the file or stream. False once any write has
    /// failed (disk full, closed pipe); error() says why.
    bool flush();
    const std::string& error() const { return error_; }

private:
    enum class Kind : uint8_t { None, Memory, File };

    void release();

    Kind kind_ = Kind::None;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::string path_;
    std::string buffer_;
    std::vector<std::string> lines_;
    std::string error_;
};

struct TraceSinkResult {
    std::optional<TraceSink> sink;  // empty on failure
    std::string error;              // empty on success
    bool ok() const { return error.empty(); }
};

}  // namespace dusk::engine
