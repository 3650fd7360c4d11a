/*
 * Writes a version literal, not derived from the build, to the label.
 */
#include "frontend/version_text.h"

namespace dusk::game {

void VersionText::start() { VSText.setText("Version 2.6"); }

}  // namespace dusk::game
