/*
 * Applies one of two cursor states from the `cursor` flag, which is read only in `start`, so
 * changing it later has no effect here.
 */
#include "frontend/cursor_open_upper.h"

#include "platform/services.h"

namespace dusk::game {

void CursorOpen::start() {
    if (cursor) {
        dusk::Cursor::setLockMode(dusk::CursorLock::Confined);
        dusk::Cursor::setVisible(true);
    } else {
        dusk::Cursor::setLockMode(dusk::CursorLock::Locked);
        dusk::Cursor::setVisible(false);
    }
}

}  // namespace dusk::game
