/*
 * Turns a press into one launched bullet, and passes contact with the enemy's body on to
 * `EnemyControl`.
 */
#include "enemies/oyuncu_kontrol.h"

#include "enemies/enemy_control.h"
#include "platform/physics.h"
#include "platform/services.h"

namespace dusk::game {

void OyuncuKontrol::update() {
    if (dusk::Input::mouseButtonDown(0)) AtesEt();
}

void OyuncuKontrol::AtesEt() {
    dusk::GameObject bullet = dusk::Objects::instantiate(mermiPrefab, silahNoktasi.position(), silahNoktasi.rotation());
    dusk::Rigidbody body = bullet.getComponent<dusk::Rigidbody>();
    // An impulse acts at once and is divided by mass: a body of mass 2 gains a speed of 11.
    body.addForce(silahNoktasi.forward() * 22.0f, dusk::ForceMode::Impulse);
}

void OyuncuKontrol::onCollisionBegin(const dusk::Collision& collision) {
    if (!collision.gameObject.compareTag("Dusman")) return;
    if (EnemyControl* e = collision.gameObject.getScript<EnemyControl>()) e->CanAzalt();
}

}  // namespace dusk::game
