// The game's own adverts in a scripted `play`: the main menu loads the banner
// at start, and its key button shows a rewarded video over the whole window,
// which, once closed, has paid keys onto the counter.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "tests/render/shot_fixture.h"

namespace dusk::test {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kRewarded{82, 26, 71};
constexpr Rgb kBanner{31, 31, 36};

bool near(const Rgb& a, const Rgb& b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > 3) return false;
    return true;
}

class PlayAdverts : public ShotFixture {};

TEST_F(PlayAdverts, MenuBannerAndTheRewardedVideoOfItsKeyButton) {
    const std::string content = std::string(DUSK_SOURCE_DIR) + "/content";
    struct Case {
        const char* name;
        std::string input;
        int frames;
        double rewardedShare;  // of the window's pixels
    };
    const Case cases[] = {
        {"banner only", "", 3, 0.0},
        {"rewarded video up", "@2 click btn_keysAdvert\n", 4, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        if (!shootWith({"play", "MainMenu", "--content", content, "--window", "320x180", "--frames",
                        std::to_string(c.frames), "--input", writeInput(c.input)},
                       320, 180, img)) {
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
            return;
        }
        int rewarded = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) rewarded += near(img.at(x, y), kRewarded);
        const double share = static_cast<double>(rewarded) / (img.width * img.height);
        if (c.rewardedShare == 0) {
            // 320x50 reference px at the top centre: 80x12 here, from x 120.
            EXPECT_TRUE(near(img.at(122, 2), kBanner));
            EXPECT_TRUE(near(img.at(196, 10), kBanner));
            EXPECT_EQ(rewarded, 0);
        } else {
            EXPECT_GT(share, c.rewardedShare);
        }
    }
}

}  // namespace
}  // namespace dusk::test
