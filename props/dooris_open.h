#pragma once
// `DoorisOpen`: waits for both the yellow lock and the crowbar planks to be
// used, in either order, and then shows the volumes of the door behind them,
// once.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class YellowLock;
class UsedCrowbar;

class DoorisOpen : public dusk::Script {
public:
    dusk::Ref<YellowLock> yellowLock;
    dusk::Ref<UsedCrowbar> usedCrowbar;
    dusk::GameObject Trigger1;
    dusk::GameObject Trigger2;

private:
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

}  // namespace dusk::game
