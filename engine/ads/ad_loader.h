#pragma once
// The windowed player's stand-in for the SDK loading rewarded adverts: one is
// ready 2 s of real time after the game sets its ad units up, and again 2 s
// after each rewarded advert is closed. Scripted runs do not use it: their
// availability changes only by the input script.

#include <cstdint>
#include <vector>

namespace dusk::engine::ads {

class AdsModel;

class RewardedLoader {
public:
    /// Real seconds from the trigger to the advert being ready.
    static constexpr double kLoadSeconds = 2.0;

    /// Observes `ads` at `realSeconds` (any clock that only goes forward);
    /// true when a rewarded advert has finished loading since the last call
    /// and the caller should report it available. Several loads falling due
    /// together give one report.
    bool update(const AdsModel& ads, double realSeconds);

private:
    bool initSeen_ = false;
    uint64_t closesSeen_ = 0;
    std::vector<double> due_;  // ascending: triggers come in time order
};

}  // namespace dusk::engine::ads
