#pragma once
// `Interstitial`: keeps one interstitial loaded (the next is loaded whenever
// one closes) and shows it on request.

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class Interstitial : public dusk::Script {
public:
    void start();
    void interstitialplay();

private:
    void InterstitialAdClosedEvent();

public:
    static constexpr auto actions = std::tuple{
        dusk::action<&Interstitial::interstitialplay>("interstitialplay"),
    };
};

}  // namespace dusk::game
