// The engine's side of the advertising substitute: what platform/ads.h
// declares, the `ad` input commands, and delivery in step 1. The model itself
// lives in engine/ads.

#include "engine/core/engine.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/ads_model.h"
#include "platform/ads.h"

namespace dusk::engine {

void Engine::inputAdClose() { ads_.close(); }

void Engine::inputAdAvailable(bool available) { ads_.reportAvailability(available); }

Script* Engine::adSubscriber(uint32_t script, uint32_t gen) {
    ScriptRec* s = scriptRec(script);
    return s && s->gen == gen ? s->inst : nullptr;
}

void Engine::adSubscribe(const Script& owner, AdEventKind kind, detail::AdHandler handler) {
    ScriptRec* s = scriptRec(owner.scriptId());
    if (!s || s->inst != &owner) return;  // not one of this engine's live scripts
    ads_.subscribe(owner.scriptId(), s->gen, kind, std::move(handler),
                   [this](uint32_t id, uint32_t gen) { return adSubscriber(id, gen); });
}

void Engine::deliverAdEvents() {
    if (ads_.pendingEvents() == 0) return;
    // Handlers reach every subscriber, shown or hidden, switched on or off:
    // only a destroyed script has stopped listening.
    ads_.deliver([this](uint32_t id, uint32_t gen) { return adSubscriber(id, gen); });
}

}  // namespace dusk::engine

namespace dusk {

namespace {
engine::ads::AdsModel* model() {
    engine::Engine* e = engine::currentEngine();
    return e ? &e->ads() : nullptr;
}
}  // namespace

namespace detail {
void adSubscribe(const Script& owner, AdEventKind kind, AdHandler handler) {
    if (engine::Engine* e = engine::currentEngine()) e->adSubscribe(owner, kind, std::move(handler));
}
}  // namespace detail

void Ads::init(std::string_view appKey) {
    if (auto* m = model()) m->init(appKey);
}

void Ads::initAdUnits(std::string_view appKey, std::initializer_list<std::string_view> units) {
    if (auto* m = model()) m->initAdUnits(appKey, std::vector<std::string_view>(units));
}

void Ads::initAdUnits(std::string_view appKey, const std::vector<std::string>& units) {
    if (auto* m = model()) m->initAdUnits(appKey, std::vector<std::string_view>(units.begin(), units.end()));
}

void Ads::trackNetworkState(bool on) {
    if (auto* m = model()) m->trackNetworkState(on);
}

void Ads::loadBanner(BannerSize size, BannerPosition position) {
    if (auto* m = model()) m->loadBanner(size, position);
}

void Ads::onApplicationPause(bool paused) {
    if (auto* m = model()) m->onApplicationPause(paused);
}

void Ads::loadInterstitial() {
    if (auto* m = model()) m->loadInterstitial();
}

void Ads::showInterstitial() {
    if (auto* m = model()) m->showInterstitial();
}

void Ads::showRewardedVideo() {
    if (auto* m = model()) m->showRewardedVideo();
}

bool Ads::isRewardedVideoAvailable() {
    auto* m = model();
    return m && m->rewardedVideoAvailable();
}

}  // namespace dusk
