#pragma once
// `Rewarded`: a button that shows a rewarded video and pays nothing; after
// each close it initialises the SDK for rewarded videos again.

#include <string>
#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class Rewarded : public dusk::Script {
public:
    std::string appkey;

    void start();
    void rewarded();

private:
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&Rewarded::appkey>("appkey"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Rewarded::rewarded>("rewarded"),
    };
};

}  // namespace dusk::game
