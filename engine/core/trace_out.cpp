#include "engine/core/trace_out.h"

#include "engine/trace/format.h"
#include "engine/trace/trace.h"

namespace dusk::engine {

void TraceWriter::emit(EventLine& line) { sink_.write(line.finish()); }

void TraceWriter::error(std::string_view message) {
    EventLine l = event("error");
    l.str("msg", message);
    emit(l);
}

EventLine::EventLine(int64_t frame, std::string_view ev) {
    s_ = "{\"f\":";
    s_ += std::to_string(frame);
    s_ += ",\"ev\":";
    appendJsonString(s_, ev);
}

namespace {
void key(std::string& s, std::string_view k) {
    s += ',';
    appendJsonString(s, k);
    s += ':';
}
}  // namespace

EventLine& EventLine::str(std::string_view k, std::string_view v) {
    key(s_, k);
    appendJsonString(s_, v);
    return *this;
}

EventLine& EventLine::strOrNull(std::string_view k, const std::string* v) {
    return v ? str(k, *v) : null(k);
}

EventLine& EventLine::boolean(std::string_view k, bool v) {
    key(s_, k);
    s_ += v ? "true" : "false";
    return *this;
}

EventLine& EventLine::integer(std::string_view k, int64_t v) {
    key(s_, k);
    s_ += std::to_string(v);
    return *this;
}

EventLine& EventLine::number(std::string_view k, double v) {
    key(s_, k);
    appendNumber(s_, v);
    return *this;
}

EventLine& EventLine::vec(std::string_view k, Vec3 v) {
    key(s_, k);
    s_ += '[';
    appendNumber(s_, v.x);
    s_ += ',';
    appendNumber(s_, v.y);
    s_ += ',';
    appendNumber(s_, v.z);
    s_ += ']';
    return *this;
}

EventLine& EventLine::null(std::string_view k) {
    key(s_, k);
    s_ += "null";
    return *this;
}

EventLine& EventLine::raw(std::string_view k, std::string_view json) {
    key(s_, k);
    s_ += json;
    return *this;
}

std::string EventLine::finish() {
    s_ += '}';
    return std::move(s_);
}

std::string traceNumber(double v) {
    std::string s;
    appendNumber(s, v);
    return s;
}

std::string traceString(std::string_view v) {
    std::string s;
    appendJsonString(s, v);
    return s;
}

}  // namespace dusk::engine
