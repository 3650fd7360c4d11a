/*
 * Sums frame times and rounds only the label, not the sum: 1.239 shows as 1.24.
 */
#include "levelflow/zamanlayici.h"

#include "platform/format.h"
#include "platform/services.h"

namespace dusk::game {

void Zamanlayıcı::update() {
    gecenSure += dusk::Time::deltaTime();
    zamanText.setText(dusk::formatFixed(gecenSure, 2));
}

}  // namespace dusk::game
