/*
 * Reads the stored key count once at start, then redraws the label from memory.
 */
#include "economy/main_key.h"

#include <string>

#include "platform/services.h"

namespace dusk::game {

void MainKey::start() { keyAmount = dusk::Store::getInt("keysAmount", 0); }

void MainKey::update() { keyText.setText(std::to_string(keyAmount)); }

}  // namespace dusk::game
