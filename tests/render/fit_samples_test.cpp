// The anti-aliasing sample count: the largest the device offers, not above
// the one asked; none when nothing fits.

#include "engine/render/renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(FitSamples, LargestSupportedNotAboveAsked) {
    struct Case {
        int asked;
        std::vector<int> supported;
        int want;
    };
    const Case cases[] = {
        {0, {4}, 0}, {2, {4}, 0}, {4, {4}, 4}, {8, {4}, 4},  // a device that offers only 4
        {8, {8, 4, 2}, 8}, {6, {8, 4, 2}, 4}, {2, {8, 4, 2}, 2}, {1, {8, 4, 2}, 0},
        {8, {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(dusk::render::fitSamples(c.asked, c.supported), c.want) << c.asked;
}

}  // namespace
