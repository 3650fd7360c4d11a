#pragma once
// The engine, a hidden window and the renderer in-process, for tests that
// change engine state between frames and measure what is drawn: one scene
// file's text opened at a fixed size under SDL's offscreen driver.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_scripts.h"
#include "app/play.h"
#include "engine/core/engine.h"
#include "engine/render/ads_overlay.h"
#include "engine/render/renderer.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/text/text_renderer.h"
#include "engine/trace/trace.h"
#include "engine/window/window.h"

namespace dusk::test {

class DrawFixture : public ::testing::Test {
protected:
    /// Opens the scene `name` of text `sceneJson` at width x height; sets
    /// skip_ when this machine has no GL 3.3 context to give.
    void openScene(const std::string& name, const std::string& sceneJson, int width, int height) {
        dir_ = std::filesystem::temp_directory_path() /
               ("dusk_draw_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        const std::filesystem::path file = dir_ / (name + ".json");
        std::ofstream(file) << sceneJson;
        engine::SceneLoadOptions options;
        options.contentDir = dir_;
        options.nextTo = dir_;
        open(file.string(), options, width, height);
    }
    /// Opens the scene `name` of text `sceneJson`, with the game's content
    /// folder for its prefabs and pictures.
    void openSceneWithGameContent(const std::string& name, const std::string& sceneJson, int width, int height) {
        dir_ = std::filesystem::temp_directory_path() /
               ("dusk_draw_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        const std::filesystem::path file = dir_ / (name + ".json");
        std::ofstream(file) << sceneJson;
        engine::SceneLoadOptions options;
        options.contentDir = std::filesystem::path(DUSK_SOURCE_DIR) / "content";
        options.nextTo = dir_;
        open(file.string(), options, width, height);
    }
    /// Opens one of the game's own scenes, with the game's scripts.
    void openGameScene(const std::string& name, int width, int height) {
        app::registerGameScripts(registry_);
        engine::SceneLoadOptions options;
        options.contentDir = std::filesystem::path(DUSK_SOURCE_DIR) / "content";
        open(name, options, width, height);
    }

private:
    void open(const std::string& sceneName, const engine::SceneLoadOptions& options, int width, int height) {
        width_ = width;
        height_ = height;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        source_ = app::makeFileSceneSource(registry_, options);
        engine::SceneLoadResult start = engine::loadScene(sceneName, registry_, options);
        ASSERT_TRUE(start.ok()) << (start.errors.empty() ? "" : start.errors.front().text());
        auto scene = std::make_shared<const engine::SceneDesc>(std::move(*start.scene));

        engine::StoreOpenResult store = engine::Store::open(":memory:");
        ASSERT_TRUE(store.ok()) << store.error;
        store_ = std::move(store.store);

        window::WindowOptions wo;
        wo.width = width;
        wo.height = height;
        wo.hidden = true;
        std::string error;
        window_ = window::Window::open(wo, true, error);
        if (window_) renderer_ = render::Renderer::create(error);
        if (!renderer_) {
            skip_ = "no GL 3.3 context here: " + error;
            return;
        }
        text::TextOpenResult text = text::TextRenderer::open();
        ASSERT_TRUE(text.renderer) << text.error;
        text_ = std::move(text.renderer);
        renderer_->setTextRenderer(text_.get());
        renderer_->setContentDir(options.contentDir.value_or(dir_), &std::cerr);

        engine::EngineOptions eo;
        eo.screenWidth = width;
        eo.screenHeight = height;
        engine_ = std::make_unique<engine::Engine>(registry_, *source_, *store_, trace_, eo);
        engine_->open(scene);
        render::AdsOverlay::instance().reset();
    }

protected:
    void TearDown() override {
        engine_.reset();
        renderer_.reset();
        window_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    /// Runs one frame of `dt` seconds (the frame loop's order: game, adverts'
    /// ages, draw) and reads it back, rows from the top.
    std::vector<uint8_t> frame(double dt = 1.0 / 60.0) {
        engine_->beginFrame(dt);
        engine_->finishFrame();
        render::AdsOverlay::instance().advance(engine_->ads(), dt);
        renderer_->draw(*engine_, width_, height_);
        std::vector<uint8_t> px = renderer_->readPixels(width_, height_);
        window_->swap();
        return px;
    }
    /// Stands `object` at `where` turned `yaw` degrees about y, lets a frame
    /// settle the view, and reads the next one back.
    std::vector<uint8_t> viewFrom(uint32_t object, Vec3 where, float yaw) {
        engine_->setWorldPosition(object, where);
        engine_->setWorldRotation(object, Quat::euler({0, yaw, 0}));
        frame();
        return frame();
    }
    std::array<int, 3> at(const std::vector<uint8_t>& px, int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    int width_ = 0, height_ = 0;
    std::filesystem::path dir_;
    engine::Registry registry_;
    std::unique_ptr<engine::SceneSource> source_;
    std::unique_ptr<engine::Store> store_;
    engine::TraceSink trace_;
    std::unique_ptr<window::Window> window_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<text::TextRenderer> text_;
    std::unique_ptr<engine::Engine> engine_;
    std::string skip_;
};

/// A pixel's luma (0-255) at byte offset `i` of an RGBA read-back.
inline double lumaAt(const std::vector<uint8_t>& px, size_t i) {
    return 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
}

/// The share of pixels whose luma is under 16 of 255.
inline double nearBlackShare(const std::vector<uint8_t>& px) {
    size_t dark = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (lumaAt(px, i) < 16) ++dark;
    return static_cast<double>(dark) / static_cast<double>(px.size() / 4);
}

}  // namespace dusk::test
