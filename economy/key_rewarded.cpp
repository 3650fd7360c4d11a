/*
 * Showing and paying are separate steps: `rewarded` only asks for the video, and the closed event
 * subscribed in `start` pays the wallet, stores the total and reactivates the controls.
 */
#include "economy/key_rewarded.h"

#include "economy/main_key.h"
#include "platform/ads.h"
#include "platform/services.h"

namespace dusk::game {

void KeyRewarded::start() {
    dusk::Ads::trackNetworkState(true);
    dusk::Ads::rewardedVideoAvailabilityChanged.subscribe(this, &KeyRewarded::RewardedVideoAvailabilityChangedEvent);
    dusk::Ads::rewardedVideoClosed.subscribe(this, &KeyRewarded::RewardedVideoAdClosedEvent);
}

void KeyRewarded::rewarded() { dusk::Ads::showRewardedVideo(); }

void KeyRewarded::RewardedVideoAdClosedEvent() {
    dusk::Ads::initAdUnits(appkey, {"rewardedvideo"});
    dusk::Ads::trackNetworkState(true);
    // Paid on every close: the SDK's own reward notice is not waited for.
    if (MainKey* wallet = Key.get()) {
        // The upper bound is left out, so a wallet of 10 ends between 15 and 29.
        wallet->keyAmount += dusk::Random::range(5, 20);
        dusk::Store::setInt("keysAmount", wallet->keyAmount);
    }
    // Outside the wallet test, so the controls come back even when `Key` is unset.
    joystick.setActive(true);
    look.setActive(true);
    jump.setActive(true);
    paus.setActive(true);
    run.setActive(true);
}

void KeyRewarded::RewardedVideoAvailabilityChangedEvent(bool) {}

}  // namespace dusk::game
