#pragma once
// `KeyRewarded`: a button that shows a rewarded video. Whenever a rewarded
// video closes, watched to the end or not, it pays 5 to 19 keys into the
// wallet, stores them and shows the touch HUD again.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class MainKey;

class KeyRewarded : public dusk::Script {
public:
    std::string appkey;
    dusk::Ref<MainKey> Key;
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject paus;
    dusk::GameObject run;

    void start();
    void rewarded();

private:
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&KeyRewarded::appkey>("appkey"),
        dusk::field<&KeyRewarded::Key>("Key"),
        dusk::field<&KeyRewarded::joystick>("joystick"),
        dusk::field<&KeyRewarded::look>("look"),
        dusk::field<&KeyRewarded::jump>("jump"),
        dusk::field<&KeyRewarded::paus>("paus"),
        dusk::field<&KeyRewarded::run>("run"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&KeyRewarded::rewarded>("rewarded"),
    };
};

}  // namespace dusk::game
