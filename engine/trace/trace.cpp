/*
 * Builds events as compact JSON text and delivers each as one line to memory, a file or standard
 * output. TraceLine opens an object in its JsonWriter, fields pass through separate() for their
 * commas, and finish() closes the object and takes the text. TraceSink::write() then stores that
 * line or adds it to a buffer, which flush() hands to the stdio stream. The first write failure
 * stays in error_ and stops later output.
 */
#include "engine/trace/trace.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace dusk::engine {

// Runs before a key or value is written. A value right after its key only clears afterKey_;
// otherwise a comma goes in unless the container is still empty, so two fields give
// `"f":12,"ev":"x"`. At top level first_ is empty and no comma is added.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    // The enclosing container's flag was cleared when this one began, so its next entry gets a
    // comma. Needs an open container: popping an empty vector is undefined.
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
    separate();
    appendJsonString(out_, k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(float v) {
    separate();
    appendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    separate();
    appendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view v) {
    separate();
    appendJsonString(out_, v);
    return *this;
}

JsonWriter& JsonWriter::value(Vec3 v) {
    beginArray();
    value(v.x).value(v.y).value(v.z);
    return endArray();
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

std::string JsonWriter::take() {
    first_.clear();
    afterKey_ = false;
    return std::exchange(out_, {});
}

TraceLine::TraceLine(int64_t frame, std::string_view ev) {
    w_.beginObject().field("f", frame).field("ev", ev);
}

// Closes only the outer object, so containers opened through json() must be closed before this.
std::string TraceLine::finish() {
    w_.endObject();
    return w_.take();
}

// Lines are gathered and handed to the file in large pieces; a run writes
// thousands of lines a second.
constexpr size_t kFlushAt = 1 << 16;

TraceSink TraceSink::memory() {
    TraceSink s;
    s.kind_ = Kind::Memory;
    return s;
}

TraceSinkResult TraceSink::open(const std::string& path) {
    TraceSinkResult r;
    TraceSink s;
    s.kind_ = Kind::File;
    s.path_ = path;
    if (path == "-") {
        s.file_ = stdout;
    } else {
        s.file_ = std::fopen(path.c_str(), "wb");
        if (!s.file_) {
            r.error = path + ": cannot write the trace: " + std::strerror(errno);
            return r;
        }
        s.ownsFile_ = true;
    }
    r.sink.emplace(std::move(s));
    return r;
}

TraceSink::~TraceSink() { release(); }

// The source is left as Kind::None with no file, so its destructor neither flushes nor closes the
// stream now held here.
TraceSink::TraceSink(TraceSink&& o) noexcept
    : kind_(std::exchange(o.kind_, Kind::None)),
      file_(std::exchange(o.file_, nullptr)),
      ownsFile_(std::exchange(o.ownsFile_, false)),
      path_(std::move(o.path_)),
      buffer_(std::move(o.buffer_)),
      lines_(std::move(o.lines_)),
      error_(std::move(o.error_)) {}

TraceSink& TraceSink::operator=(TraceSink&& o) noexcept {
    if (this != &o) {
        release();
        kind_ = std::exchange(o.kind_, Kind::None);
        file_ = std::exchange(o.file_, nullptr);
        ownsFile_ = std::exchange(o.ownsFile_, false);
        path_ = std::move(o.path_);
        buffer_ = std::move(o.buffer_);
        lines_ = std::move(o.lines_);
        error_ = std::move(o.error_);
    }
    return *this;
}

// Flushes before fclose, since stdio knows nothing of the lines still in buffer_. Standard output
// is left open.
void TraceSink::release() {
    if (kind_ == Kind::File && file_) {
        flush();
        if (ownsFile_) std::fclose(file_);
    }
    file_ = nullptr;
    ownsFile_ = false;
    kind_ = Kind::None;
}

void TraceSink::write(std::string_view line) {
    switch (kind_) {
        case Kind::None:
            return;
        case Kind::Memory:
            lines_.emplace_back(line);
            return;
        case Kind::File:
            buffer_ += line;
            buffer_ += '\n';
            if (buffer_.size() >= kFlushAt) flush();
            return;
    }
}

bool TraceSink::flush() {
    if (kind_ != Kind::File || !file_) return error_.empty();
    if (!buffer_.empty() && error_.empty()) {
        // A stale errno would otherwise be reported as the cause; 0 falls back to "write error".
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() || std::fflush(file_) != 0) {
            const int err = errno;
            error_ = (path_ == "-" ? std::string("standard output") : path_) +
                     ": cannot write the trace: " + (err ? std::strerror(err) : "write error");
        }
    }
    // Cleared after a failure too, so later lines cannot pile up in memory.
    buffer_.clear();
    return error_.empty();
}

}  // namespace dusk::engine
