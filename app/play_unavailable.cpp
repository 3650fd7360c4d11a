// The web build's command line has no desktop window: the browser player is
// the page's own entry, and `play` says so instead of failing quietly.
#include "app/play.h"

#include <ostream>

namespace dusk::app {

int play(const std::vector<std::string>&, std::ostream& err) {
    err << "duskhouse play: not available in this build (the web build plays in the browser page)\n";
    return 2;
}

}  // namespace dusk::app
