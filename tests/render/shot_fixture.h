#pragma once
// Screenshots through `duskhouse play` under SDL's offscreen driver, for
// tests that measure pixels: a scratch folder per test, the run, the skip when
// this machine has no GL 3.3 context to give, and the PNG read back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/render/png_writer.h"

namespace dusk::test {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// (x, y) from the top-left corner, as the PNG's rows run.
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

class ShotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir_ = std::filesystem::temp_directory_path() /
               ("dusk_shot_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// Writes a scene file's text as scenes/Shot.json; its path.
    std::string writeScene(const std::string& json) const {
        const std::filesystem::path file = dir_ / "scenes" / "Shot.json";
        std::ofstream(file) << json;
        return file.string();
    }
    /// Writes an input script; its path.
    std::string writeInput(const std::string& script) const {
        const std::filesystem::path file = dir_ / "input.txt";
        std::ofstream(file) << script;
        return file.string();
    }

    /// Runs `duskhouse <args> --screenshot PNG --store :memory:` and reads the
    /// picture, which must be width x height. False when there is none: with
    /// skipReason_ set when the machine cannot draw, else after a failure.
    /// stderr_ keeps what the run wrote.
    bool shootWith(std::vector<std::string> args, int width, int height, Image& out) {
        const std::filesystem::path png = dir_ / "shot.png";
        args.insert(args.end(), {"--screenshot", png.string(), "--store", ":memory:"});
        std::ostringstream err;
        const int status = dusk::app::runCommandLine(args, err);
        stderr_ = err.str();
        if (status == 1 && (stderr_.find("OpenGL") != std::string::npos ||
                            stderr_.find("window") != std::string::npos ||
                            stderr_.find("video") != std::string::npos)) {
            skipReason_ = "no GL 3.3 context here: " + stderr_;
            return false;
        }
        EXPECT_EQ(status, 0) << stderr_;
        std::string error;
        if (status != 0 || !dusk::render::readPng(png.string(), out.width, out.height, out.rgba, error)) {
            ADD_FAILURE() << "no screenshot: " << error;
            return false;
        }
        EXPECT_EQ(out.width, width);
        EXPECT_EQ(out.height, height);
        return out.width == width && out.height == height;
    }

    std::filesystem::path dir_;
    std::string stderr_, skipReason_;
};

}  // namespace dusk::test
