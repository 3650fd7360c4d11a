/*
 * Reports rewarded adverts as loaded by elapsed time alone, one load falling due `kLoadSeconds`
 * after setup is seen and one after each later close.
 */
#include "engine/ads/ad_loader.h"

#include <algorithm>

#include "engine/ads/ads_model.h"

namespace dusk::engine::ads {

bool RewardedLoader::update(const AdsModel& ads, double realSeconds) {
    if (!initSeen_) {
        if (!ads.adUnitsInitialised()) return false;
        initSeen_ = true;
        // Adverts closed before the units were set up load nothing.
        closesSeen_ = ads.rewardedClosedCount();
        due_.push_back(realSeconds + kLoadSeconds);
    }
    for (; closesSeen_ < ads.rewardedClosedCount(); ++closesSeen_) due_.push_back(realSeconds + kLoadSeconds);
    // Several due loads give a single true: with times 3, 5, 9 and clock 6, two are dropped.
    auto ready = std::find_if(due_.begin(), due_.end(), [&](double t) { return t > realSeconds; });
    if (ready == due_.begin()) return false;
    due_.erase(due_.begin(), ready);
    return true;
}

}  // namespace dusk::engine::ads
