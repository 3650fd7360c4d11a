#include "economy/destroy.h"

#include "economy/main_key.h"
#include "platform/services.h"

namespace dusk::game {

void destroy::onTriggerEnter(dusk::Collider) {
    // Nothing checks what entered: a thrown object collects the key too.
    if (MainKey* wallet = keys.get()) {
        wallet->keyAmount += 1;
        dusk::Store::setInt("keysAmount", wallet->keyAmount);
    }
    dusk::Objects::destroy(Key);
}

}  // namespace dusk::game
