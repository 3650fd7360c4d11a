// The settings reach the picture: the sandbox is played with its pause menu's
// buttons pressed as a player would (pause, options, a quality button, back,
// resume), and the screenshots are measured against each other. Low draws at
// half scale without shadows or anti-aliasing; Ultra at full scale with soft
// shadows, so the crate's shadow on the floor is there in one and not in the
// other. The post-processing switch swaps in the camera with the effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/render/shot_fixture.h"

namespace {

using dusk::test::Image;

class QualitySettings : public dusk::test::ShotFixture {
protected:
    bool playSandbox(const std::string& input, Image& out) {
        return shootWith({"play", "Sandbox", "--content", std::string(DUSK_SOURCE_DIR) + "/content", "--window",
                          "640x360", "--frames", "14", "--input", writeInput(input)},
                         640, 360, out);
    }
    /// Pause, open the options, press one button of the settings panels, leave.
    static std::string pressing(const std::vector<std::string>& settingsButtons) {
        std::string s = "@1 click touchHud/pause\n@3 click pauseMenu/btn_options\n";
        int f = 5;
        for (const std::string& b : settingsButtons) {
            s += "@" + std::to_string(f) + " click pauseMenu/settings/" + b + "\n";
            f += 1;
        }
        return s + "@10 click pauseMenu/btn_optionsBack\n@11 click pauseMenu/btn_resume\n";
    }
};

int brightness(const std::array<int, 3>& p) { return (p[0] + p[1] + p[2]) / 3; }

struct Difference {
    int changed = 0;  // pixels that differ by more than a few steps in some channel
    int darker = 0;   // pixels at least 40 steps darker in the second picture
};

Difference compare(const Image& a, const Image& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            int most = 0;
            for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(p[k] - q[k]));
            if (most > 6) ++d.changed;
            if (brightness(p) - brightness(q) >= 40) ++d.darker;
        }
    return d;
}

TEST_F(QualitySettings, LowAndUltraGiveMeasurablyDifferentPictures) {
    Image low, ultra, lowAgain;
    if (!playSandbox(pressing({"btn_low"}), low)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    ASSERT_TRUE(playSandbox(pressing({"btn_ultra"}), ultra));
    ASSERT_TRUE(playSandbox(pressing({"btn_low"}), lowAgain));

    // The same presses give the same picture: what differs is the setting.
    EXPECT_EQ(compare(low, lowAgain).changed, 0);
    const Difference d = compare(low, ultra);
    std::printf("low against ultra: %d of %d pixels changed, %d much darker (the shadow)\n", d.changed,
                low.width * low.height, d.darker);
    // Measured here: about 0.7% of the pixels (edges at half and full scale
    // and the shadow), 100 of them the shadow itself.
    EXPECT_GT(d.changed, low.width * low.height / 300) << "fewer than 0.3% of the pixels differ";
    EXPECT_GT(d.darker, 40) << "no shadow at Ultra that Low lacks";
    EXPECT_LT(compare(ultra, low).darker, d.darker / 4) << "Low should not be the one with the shadow";
}

TEST_F(QualitySettings, PostProcessingSwitchSwapsInTheCameraWithEffects) {
    Image plain, post, postOff;
    if (!playSandbox(pressing({}), plain)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    // Confirmed on, then (a second play) confirmed on and switched off again.
    ASSERT_TRUE(playSandbox(pressing({"btn_advanced", "postOn", "btn_postYes", "btn_advancedBack"}), post));
    ASSERT_TRUE(playSandbox(pressing({"btn_advanced", "postOn", "btn_postYes", "postOff", "btn_advancedBack"}),
                            postOff));
    const Difference on = compare(plain, post);
    std::printf("post-processing: %d of %d pixels changed\n", on.changed, plain.width * plain.height);
    EXPECT_GT(on.changed, plain.width * plain.height / 5);
    EXPECT_EQ(compare(plain, postOff).changed, 0);
}

}  // namespace
