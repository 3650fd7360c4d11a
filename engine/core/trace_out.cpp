/*
 * Finishes event lines and passes them to the sink while it is enabled, and formats single numbers
 * and strings as trace text by appending them to an empty string.
 */
#include "engine/core/trace_out.h"

#include "engine/trace/format.h"
#include "engine/trace/trace.h"

namespace dusk::engine {

void TraceWriter::emit(EventLine& line) {
    if (sink_.enabled()) sink_.write(line.finish());
}

void TraceWriter::error(std::string_view message) {
    EventLine l = event("error");
    l.str("msg", message);
    emit(l);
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
