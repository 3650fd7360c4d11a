#pragma once
// The advertising substitute: the SDK has no Debian package, so the engine
// models what the game needs of it. One interstitial can be ready; what is on
// screen is a stack (the last shown closes first); rewarded-video availability
// changes only when the SDK reports it (the `ad available` input command, or
// the windowed player once a rewarded advert has loaded). Every operation the
// game calls writes its `ads` line; events are queued and delivered at the
// start of the next frame, never inside the call that caused them.
//
// Drawing the banner and the full-screen adverts is the windowed player's
// business: it reads bannerLoaded() and showing().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/script.h"

namespace dusk::engine {
class TraceSink;
}  // namespace dusk::engine

namespace dusk::engine::ads {

/// A full-screen advert on screen.
enum class AdKind : uint8_t { Interstitial, RewardedVideo };

/// An application key as traces write it: every character but the last four
/// replaced by `*`; a key of four characters or fewer as it is. Characters are
/// counted as UTF-8 code points, so a multi-byte character becomes one `*`.
std::string maskAppKey(std::string_view key);

class AdsModel {
public:
    /// `frame` is the running frame number, read whenever a line is written.
    AdsModel(TraceSink& trace, const int64_t& frame);

    // ---- The game's calls: each writes its `ads` op line ------------------------
    void init(std::string_view appKey);
    void initAdUnits(std::string_view appKey, const std::vector<std::string_view>& units);
    void trackNetworkState(bool on);
    void loadBanner(BannerSize size, BannerPosition position);
    void onApplicationPause(bool paused);
    void loadInterstitial();
    void showInterstitial();
    void showRewardedVideo();
    bool rewardedVideoAvailable() const { return available_; }
    /// Whether the game has set its ad units up (the windowed player's loader
    /// starts loading rewarded adverts from then on).
    bool adUnitsInitialised() const { return adUnitsInitialised_; }

    // ---- The SDK's side: queue events for the next frame -------------------------
    /// Closes the advert shown last and queues its closed event; nothing when
    /// none is showing.
    void close();
    /// The SDK reports availability; queued whether or not it differs.
    void reportAvailability(bool available);

    // ---- Subscriptions and delivery ---------------------------------------------------
    /// The live instance of script `id` of generation `gen`, or nullptr once it
    /// has been destroyed (its subscriptions then end).
    using Resolve = std::function<Script*(uint32_t id, uint32_t gen)>;
    /// Adds a subscription after those already made; drops the ones whose
    /// scripts are gone, so a long session does not pile them up.
    void subscribe(uint32_t script, uint32_t gen, AdEventKind kind, detail::AdHandler handler,
                   const Resolve& resolve);
    /// Delivers the events queued so far, in order: each one's line, then its
    /// handlers in subscription order. Events queued meanwhile wait for the
    /// next delivery.
    void deliver(const Resolve& resolve);
    size_t subscriptionCount() const { return subs_.size(); }
    size_t pendingEvents() const { return queue_.size(); }

    // ---- What is on screen --------------------------------------------------------------
    bool bannerLoaded() const { return banner_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    bool interstitialReady() const { return interstitialReady_; }
    /// Bottom to top: the last entry is drawn over the others and closes first.
    const std::vector<AdKind>& showing() const { return showing_; }
    /// Rewarded adverts closed so far this session.
    uint64_t rewardedClosedCount() const { return rewardedClosed_; }

private:
    struct Event {
        AdEventKind kind;
        bool flag = false;
    };
    struct Subscription {
        uint32_t script;
        uint32_t gen;
        AdEventKind kind;
        detail::AdHandler handler;
    };

    void writeOp(std::string_view op);

    TraceSink& trace_;
    const int64_t& frame_;
    bool banner_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    bool interstitialReady_ = false;
    bool available_ = false;
    bool adUnitsInitialised_ = false;
    uint64_t rewardedClosed_ = 0;
    std::vector<AdKind> showing_;
    std::vector<Event> queue_;
    std::vector<Subscription> subs_;
};

}  // namespace dusk::engine::ads
