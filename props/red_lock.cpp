#include "props/red_lock.h"

#include <initializer_list>

#include "enemies/moving_obstacle.h"
#include "interaction/pick_up_script.h"
#include "platform/services.h"

namespace dusk::game {

void RedLock::update() {
    PickUpScript* p = pickUp.get();
    if (!p) return;
    if (p->RedKeyTake) {
        lockTrigger.setActive(true);
        // Position first, then rotation: the pose a respawn puts the player at.
        const dusk::Transform spawn = spawnPoint_1.transform();
        const dusk::Transform target = spawnPoint_Position.transform();
        spawn.setPosition(target.position());
        spawn.setRotation(target.rotation());
        billboard.setActive(false);
    } else {
        lockTrigger.setActive(false);
        button.setActive(false);
    }
}

void RedLock::UsedKey() {
    lockObject.setKinematic(false);
    button.setActive(false);
    lockTrigger.setActive(false);
    if (PickUpScript* p = pickUp.get()) p->RedKeyTake = false;
    isUsed = true;
    dusk::Objects::destroy(button);
    // The mannequins read their speed every frame, so 0 stops them from the
    // next frame on.
    for (const dusk::Ref<MovingObstacle>* m : {&mannequin_1, &mannequin_2, &mannequin_3, &mannequin_4})
        if (MovingObstacle* o = m->get()) o->speed = 0;
    mannequinTrigger_1.setActive(false);
    mannequinTrigger_2.setActive(false);
    mannequinTrigger_3.setActive(false);
    mannequinTrigger_4.setActive(false);
    whisperSound.setActive(true);
    invoke("CloseTheScript", 5.0f);
}

void RedLock::CloseTheScript() { setEnabled(false); }

}  // namespace dusk::game
