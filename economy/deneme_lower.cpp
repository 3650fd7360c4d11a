/*
 * Tops up the linked wallet and writes the new total to the store in the same call.
 */
#include "economy/deneme_lower.h"

#include "economy/main_key.h"
#include "platform/services.h"

namespace dusk::game {

void deneme::Get() {
    MainKey* wallet = Key.get();
    if (!wallet) return;
    wallet->keyAmount += dusk::Random::range(1, 10);
    dusk::Store::setInt("keysAmount", wallet->keyAmount);
}

}  // namespace dusk::game
