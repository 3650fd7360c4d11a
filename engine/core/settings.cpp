// The settings' changes and their trace lines.

#include "engine/core/settings.h"

#include <string>

namespace dusk::engine {

// A level outside 0-3 writes an error line and leaves the three settings as they were. Otherwise
// the fields are set directly, not through setAntiAliasing and setShadows, so one call gives one
// "quality" line. Level 1, for example, gives 2 samples and hard shadows; levels 2 and 3 both give
// soft shadows and differ in samples, 4 against 8.
void Settings::setQuality(int level) {
    if (level < 0 || level > 3) {
        out_.error("quality level " + std::to_string(level) + " is outside 0-3");
        return;
    }
    static constexpr int kSamples[] = {0, 2, 4, 8};
    static constexpr ShadowQuality kShadows[] = {ShadowQuality::None, ShadowQuality::Hard, ShadowQuality::Soft,
                                                 ShadowQuality::Soft};
    quality_ = level;
    aa_ = kSamples[level];
    shadows_ = kShadows[level];
    EventLine l = out_.event("quality");
    l.integer("level", level);
    out_.emit(l);
}

void Settings::setAntiAliasing(int samples) {
    aa_ = samples;
    EventLine l = out_.event("aa");
    l.integer("samples", samples);
    out_.emit(l);
}

void Settings::setShadows(ShadowQuality q) {
    shadows_ = q;
    EventLine l = out_.event("shadows");
    l.str("value", q == ShadowQuality::None ? "none" : q == ShadowQuality::Hard ? "hard" : "soft");
    out_.emit(l);
}

void Settings::setTargetFrameRate(int fps) {
    targetFps_ = fps;
    EventLine l = out_.event("framerate");
    l.integer("value", fps);
    out_.emit(l);
}

void Settings::setCursor(bool touch, std::optional<CursorLock> lock, std::optional<bool> visible) {
    // Recorded before the test for a change, so a call that repeats the current values writes no
    // line but still makes this pair the last one set.
    touchCursorLast_ = touch;
    CursorLock& L = touch ? touchLock_ : engineLock_;
    bool& V = touch ? touchVisible_ : engineVisible_;
    bool changed = false;
    // An absent lock or visible leaves that half alone; the line written below gives both halves
    // as they now stand.
    if (lock && *lock != L) { L = *lock; changed = true; }
    if (visible && *visible != V) { V = *visible; changed = true; }
    if (!changed) return;
    EventLine l = out_.event("cursor");
    l.str("lock", L == CursorLock::None ? "none" : L == CursorLock::Locked ? "locked" : "confined")
        .boolean("visible", V)
        .str("by", touch ? "touch" : "engine");
    out_.emit(l);
}

void Settings::setSkybox(std::string_view material) {
    if (skybox_ == material) return;
    skybox_ = std::string(material);
    EventLine l = out_.event("skybox");
    l.str("material", material);
    out_.emit(l);
}

}  // namespace dusk::engine
