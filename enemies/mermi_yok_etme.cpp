/*
 * Schedules the timed removal once at the start, so no frame has to count it down.
 */
#include "enemies/mermi_yok_etme.h"

#include "enemies/enemy_control.h"
#include "platform/services.h"

namespace dusk::game {

void MermiYokEtme::start() { dusk::Objects::destroy(gameObject(), yokOlmaSuresi); }

void MermiYokEtme::onCollisionBegin(const dusk::Collision& collision) {
    if (!collision.gameObject.compareTag("Dusman")) return;
    // A tagged object without `EnemyControl` still uses up the bullet.
    if (EnemyControl* e = collision.gameObject.getScript<EnemyControl>()) e->CanAzalt();
    dusk::Objects::destroy(gameObject());
}

}  // namespace dusk::game
