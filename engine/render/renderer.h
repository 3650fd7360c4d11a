#pragma once
// The OpenGL renderer: the scene from its drawing camera (Meshes lit per
// pixel by up to 8 lights, ambient, fog, the sky behind), then the UI's
// Panels and Images over it at the window's size. Needs a current GL 3.3
// core context; every GL object is made on the calling (main) thread.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/scene_desc.h"

namespace dusk::engine {
class Engine;
struct SceneDesc;
struct ScreenRect;
class PlayerControls;
}

namespace dusk::text {
class TextRenderer;
}

namespace dusk::render {

/// The largest sample count the device supports that is not above `asked`;
/// 0 when none fits. `supported` lists what the device offers.
int fitSamples(int asked, const std::vector<int>& supported);

class Renderer {
public:
    /// Compiles the shaders and uploads the shapes; null with the reason in
    /// `error` when the context cannot run them.
    static std::unique_ptr<Renderer> create(std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame into the window's framebuffer of width x height pixels.
    void draw(engine::Engine& engine, int width, int height);
    /// Whether bodies are drawn between their last two physics steps (as
    /// interactive play wants) or at their stepped poses (screenshots).
    void setDrawBetweenSteps(bool on) { betweenSteps_ = on; }
    /// The window's framebuffer as RGBA8, rows top to bottom.
    std::vector<uint8_t> readPixels(int width, int height) const;
    /// Where materials' textures are read from; without it, materials show
    /// their colours only. A texture that cannot be read is reported to `log`.
    void setContentDir(const std::filesystem::path& dir, std::ostream* log);
    /// Where Text components get their bitmaps; without one, texts are not drawn.
    void setTextRenderer(text::TextRenderer* text) { text_ = text; }
    /// Samples the scene is drawn with now (0: none).
    int samples() const { return samples_; }
    /// True once after the sample count in use has changed.
    bool takeSamplesChanged();

private:
    Renderer() = default;
    struct Gpu;
    void ensureTarget(int width, int height, int asked);
    void drawScene(engine::Engine& engine, uint32_t camera, int width, int height);
    // The steps of drawScene.
    struct View;
    struct DrawList;
    void gatherScene(engine::Engine& engine, const View& view, DrawList& list) const;
    void drawShadowMaps(const View& view, DrawList& list, int target);
    void drawSky(engine::Engine& engine, const engine::SceneDesc* scene, const View& view);
    void drawMeshes(const engine::SceneDesc* scene, const View& view, const DrawList& list);
    void drawUi(engine::Engine& engine, int width, int height);
    // The steps of drawUi.
    struct UiFrame;
    void drawUiText(UiFrame& f, uint32_t key, const std::string& text, const Color& color, float size, bool rich,
                    const engine::TextDesc& td, const engine::ScreenRect& box);
    void drawWidgets(engine::Engine& engine, UiFrame& f, uint32_t object, int width, int height);
    void drawKeyboard(const engine::PlayerControls& controls, UiFrame& f, int width, int height);

    std::unique_ptr<Gpu> gpu_;
    text::TextRenderer* text_ = nullptr;
    int samples_ = -1;
    bool samplesChanged_ = false;
    bool betweenSteps_ = false;
    int targetW_ = 0, targetH_ = 0, targetAsked_ = -1;
    std::vector<int> supported_;
};

}  // namespace dusk::render
