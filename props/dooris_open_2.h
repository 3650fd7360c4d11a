#pragma once
// `DoorisOpen_2`: waits for the silver lock to be used and then shows the
// volumes of the door behind it and the portal, once.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class SilverLock;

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

}  // namespace dusk::game
