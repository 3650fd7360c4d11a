#pragma once
// The trace's form, checked line by line: what the engine promises of every
// line it writes. Tests run it on the traces they make.
//
//     EXPECT_EQ(checkTrace(run.trace), std::vector<std::string>{});

#include <string>
#include <vector>

namespace dusk::test {

/// Every problem with the form of a trace, one `LINE: message` each (lines
/// count from 1), in line order; empty for a sound trace. Each line must be
/// one JSON object that opens with the frame `f` and the kind `ev`; frames
/// never go back; `ev` is an event the engine writes, with the keys it carries
/// and their types and values; floats are as `%.6g` writes them, -0 as 0; an
/// advertising key shows no more than its last four characters.
std::vector<std::string> checkTrace(const std::vector<std::string>& lines);

}  // namespace dusk::test
