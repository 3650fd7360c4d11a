/*
 * Keeps the count and its label in step, since both the start and each hit rewrite the text.
 */
#include "enemies/enemy_control.h"

#include <string>

#include "platform/services.h"

namespace dusk::game {

void EnemyControl::start() {
    suankiCan = maxCan;
    GuncelleCanGrafikleri();
}

void EnemyControl::CanAzalt() {
    // From the default 100, it takes 25 to 34 hits to reach zero.
    suankiCan -= dusk::Random::range(3, 5);
    GuncelleCanGrafikleri();
    if (suankiCan <= 0) Öl();
}

void EnemyControl::Öl() {
    dusk::Objects::destroy(gameObject());
    TXT.setActive(false);
    C4.setActive(true);
    Code.setActive(true);
}

void EnemyControl::GuncelleCanGrafikleri() { canText.setText("Winston Health: " + std::to_string(suankiCan)); }

}  // namespace dusk::game
