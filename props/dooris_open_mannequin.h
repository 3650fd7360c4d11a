#pragma once
// `DoorisOpen_Mannequin`: waits for the red lock to be used and then shows the
// volumes of the gallery door behind it, once.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class RedLock;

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

}  // namespace dusk::game
