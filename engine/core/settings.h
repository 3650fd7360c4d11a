#pragma once
// The game-wide settings scripts change: quality level, anti-aliasing,
// shadows, frame rate, the two cursor pairs (the engine's and the touch
// controls'), and the sky. Each change writes its trace line; the renderer
// and the windowed player read them back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/trace_out.h"
#include "platform/services.h"

namespace dusk::engine {

class Settings {
public:
    explicit Settings(TraceWriter& out) : out_(out) {}

    /// 0-3; sets anti-aliasing and shadows to the level's own.
    void setQuality(int level);
    int quality() const { return quality_; }
    void setAntiAliasing(int samples);
    int antiAliasing() const { return aa_; }
    void setShadows(ShadowQuality q);
    ShadowQuality shadows() const { return shadows_; }
    void setTargetFrameRate(int fps);
    int targetFrameRate() const { return targetFps_; }

    /// Either pair; a line only when something changed.
    void setCursor(bool touch, std::optional<CursorLock> lock, std::optional<bool> visible);
    CursorLock cursorLock(bool touch) const { return touch ? touchLock_ : engineLock_; }
    bool cursorVisible(bool touch) const { return touch ? touchVisible_ : engineVisible_; }
    /// Whether the touch controls' pair was set last (the OS cursor follows that pair).
    bool touchCursorSetLast() const { return touchCursorLast_; }

    /// The sky material the renderer draws. A scene's own sky comes in
    /// silently; a script's change writes a line when it changes anything.
    void setSceneSkybox(std::string material) { skybox_ = std::move(material); }
    void setSkybox(std::string_view material);
    const std::string& skybox() const { return skybox_; }

private:
    TraceWriter& out_;
    int quality_ = 2;
    int aa_ = 4;
    ShadowQuality shadows_ = ShadowQuality::Soft;
    int targetFps_ = -1;
    CursorLock engineLock_ = CursorLock::None, touchLock_ = CursorLock::None;
    bool engineVisible_ = true, touchVisible_ = true;
    bool touchCursorLast_ = false;
    std::string skybox_;
};

}  // namespace dusk::engine
