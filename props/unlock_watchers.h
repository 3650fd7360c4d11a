/*
 * Declares four scripts that turn a lock's lasting isUsed flag into a one-time activation of door
 * volumes. Each update reads the flag through a Ref, and a private hasOpened latch ends the work
 * after the first success. DoorisOpen adds a second condition, and DoorisOpen_2 shows one more
 * object along with its volumes.
 */
#pragma once
// The unlock watchers: each waits for its lock (or locks) to be used and then
// shows the volumes of the door behind it, once. `DoorisOpen` needs both the
// yellow lock and the crowbar planks, in either order.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

// Forward declarations are enough for the Ref members; reading isUsed or isBreaked needs the full
// headers, which the .cpp includes.
class YellowLock;
class UsedCrowbar;
class SilverLock;
class RedLock;
class UseRedLock;

class DoorisOpen : public dusk::Script {
public:
    dusk::Ref<YellowLock> yellowLock;
    dusk::Ref<UsedCrowbar> usedCrowbar;
    dusk::GameObject Trigger1;
    dusk::GameObject Trigger2;

private:
    // Latch set after the volumes are shown; while it is true, update returns before it looks at
    // the lock or the planks.
    bool hasOpened = false;

public:
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&DoorisOpen::yellowLock>("yellowLock"),
        dusk::field<&DoorisOpen::usedCrowbar>("usedCrowbar"),
        dusk::field<&DoorisOpen::Trigger1>("Trigger1"),
        dusk::field<&DoorisOpen::Trigger2>("Trigger2"),
        dusk::field<&DoorisOpen::hasOpened>("hasOpened", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

class DoorisOpen_2 : public dusk::Script {
public:
    dusk::Ref<SilverLock> Silverlock;
    dusk::GameObject Trigger1;
    dusk::GameObject Trigger2;
    dusk::GameObject portal;

private:
    bool hasOpened = false;

public:
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&DoorisOpen_2::Silverlock>("Silverlock"),
        dusk::field<&DoorisOpen_2::Trigger1>("Trigger1"),
        dusk::field<&DoorisOpen_2::Trigger2>("Trigger2"),
        dusk::field<&DoorisOpen_2::portal>("portal"),
        dusk::field<&DoorisOpen_2::hasOpened>("hasOpened", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

// Waits for RedLock, which sets isUsed at the moment of use, so these volumes do not wait for its
// five-second CloseTheScript call.
class DoorisOpen_Mannequin : public dusk::Script {
public:
    dusk::Ref<RedLock> redLock;
    dusk::GameObject Trigger1;
    dusk::GameObject Trigger2;

private:
    bool hasOpened = false;

public:
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&DoorisOpen_Mannequin::redLock>("redLock"),
        dusk::field<&DoorisOpen_Mannequin::Trigger1>("Trigger1"),
        dusk::field<&DoorisOpen_Mannequin::Trigger2>("Trigger2"),
        dusk::field<&DoorisOpen_Mannequin::hasOpened>("hasOpened", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

// Follows UseRedLock, the Key_2 lock, despite its name; the red-key lock is watched by
// DoorisOpen_Mannequin.
class DoorisOpen_Red : public dusk::Script {
public:
    // This lock can be used again once Key_2 is retaken, but hasOpened keeps a second use from
    // showing the volumes again.
    dusk::Ref<UseRedLock> Lock_2;
    dusk::GameObject Trigger1;
    dusk::GameObject Trigger2;

private:
    bool hasOpened = false;

public:
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&DoorisOpen_Red::Lock_2>("Lock_2"),
        dusk::field<&DoorisOpen_Red::Trigger1>("Trigger1"),
        dusk::field<&DoorisOpen_Red::Trigger2>("Trigger2"),
        dusk::field<&DoorisOpen_Red::hasOpened>("hasOpened", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
