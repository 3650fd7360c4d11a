#pragma once
// The engine's side of the trace: one call per event kind, so the frame loop
// never spells out JSON. Writes through the trace sink.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/trace/trace.h"
#include "platform/math.h"

namespace dusk::engine {

class TraceSink;

/// One trace line under construction: `{"f":F,"ev":EV,...}`. Keys come out in
/// the order they are added. The engine's names for the trace's value kinds,
/// written by the trace's one JSON writer.
class EventLine {
public:
    /// A line for a trace that is not open is never formatted.
    EventLine(int64_t frame, std::string_view ev, bool on = true) {
        if (on) line_.emplace(frame, ev);
    }
    EventLine& str(std::string_view key, std::string_view v) { return put(key, v); }
    EventLine& strOrNull(std::string_view key, const std::string* v) { return v ? str(key, *v) : null(key); }
    EventLine& boolean(std::string_view key, bool v) { return put(key, v); }
    EventLine& integer(std::string_view key, int64_t v) { return put(key, v); }
    EventLine& number(std::string_view key, double v) { return put(key, v); }
    EventLine& vec(std::string_view key, Vec3 v) { return put(key, v); }
    EventLine& null(std::string_view key) {
        if (line_) line_->null(key);
        return *this;
    }
    /// Pre-formatted JSON value.
    EventLine& raw(std::string_view key, std::string_view json) {
        if (line_) line_->json().key(key).raw(json);
        return *this;
    }
    std::string finish() { return line_ ? line_->finish() : std::string(); }

private:
    template <class T>
    EventLine& put(std::string_view key, const T& v) {
        if (line_) line_->field(key, v);
        return *this;
    }
    std::optional<TraceLine> line_;
};

/// Where the engine's parts write their lines: the sink, stamped with the
/// frame being run.
class TraceWriter {
public:
    TraceWriter(TraceSink& sink, const int64_t& frame) : sink_(sink), frame_(frame) {}
    EventLine event(std::string_view ev) const { return EventLine(frame_, ev, sink_.enabled()); }
    void emit(EventLine& line);
    /// An `error` line: the run goes on.
    void error(std::string_view message);
    TraceSink& sink() const { return sink_; }
    const int64_t& frame() const { return frame_; }

private:
    TraceSink& sink_;
    const int64_t& frame_;
};

/// Float text as traces write it: %.6g, -0 as 0, NaN and infinities as null.
std::string traceNumber(double v);
/// A JSON string literal, quotes included.
std::string traceString(std::string_view s);

}  // namespace dusk::engine
