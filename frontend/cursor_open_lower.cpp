/*
 * Confines the cursor to the window and shows it, with no field to choose otherwise.
 */
#include "frontend/cursor_open_lower.h"

#include "platform/services.h"

namespace dusk::game {

void cursoropen::start() {
    dusk::Cursor::setLockMode(dusk::CursorLock::Confined);
    dusk::Cursor::setVisible(true);
}

}  // namespace dusk::game
