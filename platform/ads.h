#pragma once
// The advertising SDK as scripts see it: one shared instance, `dusk::Ads`,
// with the operations the game calls and the events it subscribes to.
//
// Events never arrive inside the call that caused them: the engine queues
// them and delivers them at the start of the next frame, on the main thread,
// to every subscriber in the order they subscribed, whether or not the
// subscriber's object is shown or its script switched on. A subscription
// belongs to the script that made it and ends when that script is destroyed:
//
//     void start() {
//         dusk::Ads::loadInterstitial();
//         dusk::Ads::interstitialClosed.subscribe(this, &Interstitial::InterstitialAdClosedEvent);
//     }

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script.h"

namespace dusk {

/// The SDK's banner sizes; the game uses the standard one.
enum class BannerSize : uint8_t { Standard };
/// Where a banner sits; the game puts it at the top of the screen.
enum class BannerPosition : uint8_t { Top };

enum class AdEventKind : uint8_t { InterstitialClosed, RewardedVideoClosed, RewardedVideoAvailabilityChanged };

namespace detail {
/// Runs a subscriber's handler on its script; `flag` is the event's argument
/// (availability), ignored by handlers that take none.
using AdHandler = std::function<void(Script& owner, bool flag)>;
/// Implemented by the engine: adds a subscription owned by `owner`.
void adSubscribe(const Script& owner, AdEventKind kind, AdHandler handler);
}  // namespace detail

/// One of the SDK's events. `Args` is what its handlers take: nothing, or the
/// availability flag.
template <class... Args>
class AdEvent {
public:
    constexpr explicit AdEvent(AdEventKind kind) : kind_(kind) {}

    /// Calls `handler` on `script` at each delivery of this event until the
    /// script is destroyed. Subscribing twice calls it twice.
    /// The handler may be a member of a base class of the script's (`C`).
    template <class S, class C>
        requires std::derived_from<S, C> && std::derived_from<C, Script>
    void subscribe(S* script, void (C::*handler)(Args...)) const {
        if (!script || !handler) return;
        detail::adSubscribe(*script, kind_, [handler](Script& owner, [[maybe_unused]] bool flag) {
            if constexpr (sizeof...(Args) == 0)
                (static_cast<C&>(owner).*handler)();
            else
                (static_cast<C&>(owner).*handler)(flag);
        });
    }

    AdEventKind kind() const { return kind_; }

private:
    AdEventKind kind_;
};

struct Ads {
    /// Initialises the SDK; the trace shows the key masked.
    static void init(std::string_view appKey);
    /// Initialises the SDK for these ad units ("rewardedvideo").
    static void initAdUnits(std::string_view appKey, std::initializer_list<std::string_view> units);
    static void initAdUnits(std::string_view appKey, const std::vector<std::string>& units);
    static void trackNetworkState(bool on);
    /// Loads the banner; once loaded it stays on screen.
    static void loadBanner(BannerSize size, BannerPosition position);
    /// Tells the SDK that the application lost (true) or regained the foreground.
    static void onApplicationPause(bool paused);
    /// Makes an interstitial ready; at most one is ready at a time.
    static void loadInterstitial();
    /// Shows the ready interstitial; with none ready it shows nothing.
    static void showInterstitial();
    /// Always shows a rewarded video, available or not.
    static void showRewardedVideo();
    /// As last reported by the SDK's availability event (false until then).
    static bool isRewardedVideoAvailable();

    static constexpr AdEvent<> interstitialClosed{AdEventKind::InterstitialClosed};
    static constexpr AdEvent<> rewardedVideoClosed{AdEventKind::RewardedVideoClosed};
    /// The handler gets the new availability.
    static constexpr AdEvent<bool> rewardedVideoAvailabilityChanged{AdEventKind::RewardedVideoAvailabilityChanged};
};

}  // namespace dusk
