#pragma once
// `RedLock`: the lock that the red key opens, in the level with the moving
// mannequins. While `RedKeyTake` is raised the use volume is active, a spawn
// point follows its new pose every frame and a billboard stays hidden. The
// use button drops the lock, stops the four mannequins and hides their
// volumes, and starts a whisper; five seconds later the script switches
// itself off, leaving the spawn point where it last was.

#include <tuple>

#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;
class MovingObstacle;

class RedLock : public dusk::Script {
public:
    dusk::Ref<PickUpScript> pickUp;  // watched flag: RedKeyTake
    dusk::Ref<MovingObstacle> mannequin_1;
    dusk::Ref<MovingObstacle> mannequin_2;
    dusk::Ref<MovingObstacle> mannequin_3;
    dusk::Ref<MovingObstacle> mannequin_4;
    dusk::GameObject mannequinTrigger_1;
    dusk::GameObject mannequinTrigger_2;
    dusk::GameObject mannequinTrigger_3;
    dusk::GameObject mannequinTrigger_4;
    dusk::GameObject lockTrigger;          // the use volume
    dusk::GameObject button;               // on-screen use button, bound to UsedKey
    dusk::Rigidbody lockObject;            // kinematic in the scene until used
    dusk::GameObject whisperSound;         // shown on use; sounds when it becomes active
    bool isUsed = false;                   // set by UsedKey, never cleared
    dusk::GameObject spawnPoint_1;         // moved while the red key is carried
    dusk::GameObject spawnPoint_Position;  // the pose it is moved to
    dusk::GameObject billboard;            // hidden while the red key is carried

    void update();
    void UsedKey();

private:
    /// Run by its delayed call, 5 s after use.
    void CloseTheScript();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&RedLock::pickUp>("pickUp"),
        dusk::field<&RedLock::mannequin_1>("mannequin_1"),
        dusk::field<&RedLock::mannequin_2>("mannequin_2"),
        dusk::field<&RedLock::mannequin_3>("mannequin_3"),
        dusk::field<&RedLock::mannequin_4>("mannequin_4"),
        dusk::field<&RedLock::mannequinTrigger_1>("mannequinTrigger_1"),
        dusk::field<&RedLock::mannequinTrigger_2>("mannequinTrigger_2"),
        dusk::field<&RedLock::mannequinTrigger_3>("mannequinTrigger_3"),
        dusk::field<&RedLock::mannequinTrigger_4>("mannequinTrigger_4"),
        dusk::field<&RedLock::lockTrigger>("lockTrigger"),
        dusk::field<&RedLock::button>("button"),
        dusk::field<&RedLock::lockObject>("lockObject"),
        dusk::field<&RedLock::whisperSound>("whisperSound"),
        dusk::field<&RedLock::isUsed>("isUsed"),
        dusk::field<&RedLock::spawnPoint_1>("spawnPoint_1"),
        dusk::field<&RedLock::spawnPoint_Position>("spawnPoint_Position"),
        dusk::field<&RedLock::billboard>("billboard"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&RedLock::UsedKey>("UsedKey"),
        dusk::action<&RedLock::CloseTheScript>("CloseTheScript", dusk::Access::Private),
    };
};

}  // namespace dusk::game
