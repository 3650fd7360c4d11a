// Anti-aliasing as asked by the game and granted by the device: a tilted
// edge of an unlit white box on black shows more distinct greys with samples
// than without, and asks the device cannot meet fall to the largest it can.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/render/draw_fixture.h"
#include "tests/render/tilted_box.h"

namespace {

class AntiAliasing : public dusk::test::DrawFixture {
protected:
    void SetUp() override { openScene("Shot", dusk::test::kTiltedBoxScene, 160, 120); }

    struct Drawn {
        int samples = 0;  // what the renderer used
        size_t greys = 0;  // distinct levels of red in the frame
    };
    Drawn drawWith(int asked) {
        engine_->setAntiAliasing(asked);
        const std::vector<uint8_t> px = frame();
        std::set<int> levels;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) levels.insert(at(px, x, y)[0]);
        return {renderer_->samples(), levels.size()};
    }
};

TEST_F(AntiAliasing, SamplesAddEdgeGreysAndAsksFallToWhatTheDeviceGrants) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const Drawn none = drawWith(0), two = drawWith(2), four = drawWith(4), eight = drawWith(8);
    EXPECT_EQ(none.samples, 0);
    EXPECT_EQ(none.greys, 2u) << "black and white only";
    EXPECT_GT(four.samples, 0);
    EXPECT_GT(four.greys, none.greys + 2);
    // What llvmpipe grants (4 only): 2 draws as none, 8 as 4.
    if (two.samples == 0) {
        EXPECT_EQ(two.greys, none.greys);
    }
    if (eight.samples == four.samples) {
        EXPECT_EQ(eight.greys, four.greys);
    }
    EXPECT_LE(two.samples, 2);
    EXPECT_LE(eight.samples, 8);
}

}  // namespace
