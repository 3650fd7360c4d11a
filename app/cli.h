#pragma once
// The duskhouse command line: `run` (headless, deterministic), `check`
// (validate scene files) and `play` (the windowed player). main() is a thin
// shell around this so that tests can run the command line in-process.

#include <iosfwd>
#include <string>
#include <vector>

namespace dusk::app {

/// Runs one command line (the arguments after the program name). Messages go
/// to `err`; a trace written to "-" goes to standard output. Returns the exit
/// status: 0 success, 2 bad arguments or scene files, 1 an engine failure.
int runCommandLine(const std::vector<std::string>& args, std::ostream& err);

}  // namespace dusk::app
