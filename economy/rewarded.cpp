/*
 * Shows a rewarded video on request and handles its closing through an event subscribed in
 * `start`. The availability event is subscribed as well, but its handler does nothing.
 */
#include "economy/rewarded.h"

#include "platform/ads.h"

namespace dusk::game {

void Rewarded::start() {
    dusk::Ads::trackNetworkState(true);
    dusk::Ads::rewardedVideoAvailabilityChanged.subscribe(this, &Rewarded::RewardedVideoAvailabilityChangedEvent);
    dusk::Ads::rewardedVideoClosed.subscribe(this, &Rewarded::RewardedVideoAdClosedEvent);
}

void Rewarded::rewarded() { dusk::Ads::showRewardedVideo(); }

void Rewarded::RewardedVideoAdClosedEvent() {
    dusk::Ads::initAdUnits(appkey, {"rewardedvideo"});
    dusk::Ads::trackNetworkState(true);
}

void Rewarded::RewardedVideoAvailabilityChangedEvent(bool) {}

}  // namespace dusk::game
