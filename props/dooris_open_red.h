#pragma once
// `DoorisOpen_Red`: waits for the red lock's use point (`UseRedLock`) to be
// used and then shows the volumes of the door behind it, once.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class UseRedLock;

class DoorisOpen_Red : public dusk::Script {
public:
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
