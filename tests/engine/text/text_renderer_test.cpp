/*
 * Renders short strings through one shared TextRenderer and judges the bitmaps by measuring their
 * ink, not by comparing them with stored images. The draw helper lays a text out and checks the
 * buffer, then inkOf reduces the bitmap to pixel count, summed alpha, centroid and bounds in box
 * coordinates. The tests compare those figures with the box or with a second drawing, mostly with
 * tolerances, since glyph shapes and antialiasing move edges by a few pixels. The expected font
 * files are DejaVu Sans, so that family has to be installed.
 */
#include "engine/text/text_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dusk::text {
namespace {

// Where the ink is, in box coordinates (the bitmap's offset applied).
struct Ink {
    int pixels = 0;      // pixels with any coverage
    double weight = 0;   // summed alpha, 0..1 a pixel
    double centreX = 0, centreY = 0;  // alpha-weighted centroid
    // These defaults make width() and height() 0, as max - min + 1 is -1 - 0 + 1.
    int minX = 0, maxX = -1, minY = 0, maxY = -1;  // inclusive bounds
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// Visits each pixel once and counts it if its alpha is above 0. The bounds and the centroid mean
// something only when pixels is above 0, so callers that might get a blank bitmap should look at
// pixels first.
Ink inkOf(const Bitmap& b) {
    Ink ink;
    // Start values beyond real coordinates, so the first inked pixel replaces all four. They stay
    // in place when there is no ink; even then max - min + 1 is -2147483647, which still fits a
    // 32-bit int.
    ink.minX = ink.minY = 1 << 30;
    ink.maxX = ink.maxY = -(1 << 30);
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            auto p = b.at(x, y);
            if (p[3] == 0) continue;
            double a = p[3] / 255.0;
            // A bitmap that has grown past its box starts at a negative offset: with offsetX -30,
            // column 0 is box x -30. Adding the offset lets grown and ungrown bitmaps be measured
            // on one scale.
            int bx = x + b.offsetX, by = y + b.offsetY;
            ++ink.pixels;
            ink.weight += a;
            ink.centreX += a * bx;
            ink.centreY += a * by;
            ink.minX = std::min(ink.minX, bx);
            ink.maxX = std::max(ink.maxX, bx);
            ink.minY = std::min(ink.minY, by);
            ink.maxY = std::max(ink.maxY, by);
        }
    }
    // Without ink the weight is 0 and the division would give NaN, so the centroid stays at 0, 0.
    if (ink.weight > 0) {
        ink.centreX /= ink.weight;
        ink.centreY /= ink.weight;
    }
    return ink;
}

// The renderer is opened once for the suite and shared by its tests, so a test must not leave
// behind state in it that another would notice.
class TextRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TextOpenResult r = TextRenderer::open();
        ASSERT_TRUE(r.renderer) << r.error;
        // The static raw pointer takes over ownership here, and TearDownTestSuite deletes it. If
        // the assertion above fails, this line is not reached and renderer_ stays null.
        renderer_ = r.renderer.release();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }
    // The checks here run for every drawing: no error, and four bytes per pixel with no row
    // padding. They are EXPECT and not ASSERT because GoogleTest's fatal assertions need a
    // function that returns void.
    static Bitmap draw(std::string_view text, const TextStyle& style, float w = 400, float h = 100) {
        Bitmap b = renderer_->layout(text, style, w, h);
        EXPECT_EQ(b.error, "");
        EXPECT_EQ(b.rgba.size(), static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4);
        return b;
    }
    static inline TextRenderer* renderer_ = nullptr;
};

TEST(TextRendererOpen, AFamilyThatIsNotInstalledIsAnErrorNotASubstitute) {
    TextOpenResult r = TextRenderer::open("Duskhouse No Such Family");
    EXPECT_FALSE(r.renderer);
    EXPECT_NE(r.error.find("Duskhouse No Such Family"), std::string::npos) << r.error;
}

TEST_F(TextRendererTest, FindsTheFourFacesOfTheFamily) {
    // The arguments are bold, then italic. Only the end of the path is matched, because the font
    // directory differs between machines.
    EXPECT_NE(renderer_->fontFile(false, false).find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(renderer_->fontFile(true, false).find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(renderer_->fontFile(false, true).find("DejaVuSans-Oblique.ttf"), std::string::npos);
    EXPECT_NE(renderer_->fontFile(true, true).find("DejaVuSans-BoldOblique.ttf"), std::string::npos);
}

TEST_F(TextRendererTest, InkIsTheTextsColourAndOnlyWhereTheTextIs) {
    // Nothing to draw: the box, fully transparent.
    Bitmap empty = draw("", TextStyle{}, 50, 20);
    EXPECT_EQ(empty.width, 50);
    EXPECT_EQ(empty.height, 20);
    EXPECT_EQ(inkOf(empty).pixels, 0);
    EXPECT_EQ(inkOf(draw("   ", TextStyle{}, 50, 20)).pixels, 0);

    struct ColourCase {
        Color color;
        std::array<uint8_t, 3> expected;
    };
    // Half green is 0.5 * 255 = 127.5, and the expected byte is 128, so the channel rounds up
    // here.
    for (const ColourCase& c : {ColourCase{Color{}, {255, 255, 255}}, ColourCase{Color{1, 0.5f, 0, 1}, {255, 128, 0}}}) {
        TextStyle style;
        style.color = c.color;
        Bitmap b = draw("Dusk", style, 200, 60);
        // Fits: the bitmap is exactly the box.
        EXPECT_EQ(b.width, 200);
        EXPECT_EQ(b.height, 60);
        EXPECT_EQ(b.offsetX, 0);
        EXPECT_EQ(b.offsetY, 0);
        Ink ink = inkOf(b);
        EXPECT_GT(ink.pixels, 100);
        int off = 0, opaque = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                auto p = b.at(x, y);
                if (p[3] == 0) continue;
                // Compares colour on partly covered edge pixels too. With premultiplied alpha
                // those would be darker than the text's colour and would count as off.
                if (p[0] != c.expected[0] || p[1] != c.expected[1] || p[2] != c.expected[2]) ++off;
                if (p[3] == 255) ++opaque;
            }
        EXPECT_EQ(off, 0) << "straight alpha: every inked pixel has the text's colour";
        EXPECT_GT(opaque, 20) << "glyph stems are fully covered";
        // The ink is a word in the middle of the box, not a filled box.
        EXPECT_LT(ink.width(), 120);
        EXPECT_LT(ink.height(), 40);
    }

    // Half-transparent text keeps its colour and halves its alpha.
    TextStyle faint;
    faint.color = {0, 1, 0, 0.5f};
    Bitmap b = draw("Dusk", faint, 200, 60);
    uint8_t maxAlpha = 0;
    // Starts at byte 3 and steps by 4, so it reads only alpha. The strongest value should be near
    // 0.5 * 255 = 127.5, and 127 to 129 passes.
    for (size_t i = 3; i < b.rgba.size(); i += 4) maxAlpha = std::max(maxAlpha, b.rgba[i]);
    EXPECT_NEAR(maxAlpha, 128, 1);
}

TEST_F(TextRendererTest, RichColoursLandOnTheirOwnWords) {
    TextStyle style;
    style.rich = true;
    Bitmap b = draw("<color=#FF0000>AAAA</color> <color=#0000FFFF>BBBB</color>", style, 400, 60);
    int redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0, other = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            auto p = b.at(x, y);
            if (p[3] == 0) continue;
            // The line is centred by default, so the gap between two words of similar width falls
            // near the middle of the 400-pixel box. x is used without the offset, which is right
            // only while the text fits its box.
            bool left = x < 200;
            if (p[0] == 255 && p[1] == 0 && p[2] == 0) (left ? redLeft : redRight)++;
            else if (p[0] == 0 && p[1] == 0 && p[2] == 255) (left ? blueLeft : blueRight)++;
            else ++other;  // antialiased edges where the two words would touch
        }
    EXPECT_GT(redLeft, 100);
    EXPECT_GT(blueRight, 100);
    EXPECT_EQ(redRight, 0);
    EXPECT_EQ(blueLeft, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(TextRendererTest, AlignmentPlacesTheInkInTheBox) {
    const float w = 400, h = 200;
    struct AlignCase {
        HAlign align;
        VAlign valign;
    };
    // Horizontal and vertical alignment change together, so three drawings cover all six values
    // used here.
    for (AlignCase c : {AlignCase{HAlign::Left, VAlign::Top}, AlignCase{HAlign::Center, VAlign::Middle},
                        AlignCase{HAlign::Right, VAlign::Bottom}}) {
        TextStyle style;
        style.align = c.align;
        style.valign = c.valign;
        Ink ink = inkOf(draw("Hollow", style, w, h));
        SCOPED_TRACE(static_cast<int>(c.align));
        ASSERT_GT(ink.pixels, 0);
        switch (c.align) {
            // The few pixels of slack leave room for the blank margin around glyphs. On the right,
            // ink flush with the box would end at 399, and 395 or more passes.
            case HAlign::Left: EXPECT_LE(ink.minX, 4); break;
            case HAlign::Center: EXPECT_NEAR(ink.centreX, w / 2, 6); break;
            case HAlign::Right: EXPECT_GE(ink.maxX, w - 5); break;
        }
        switch (c.valign) {
            case VAlign::Top: EXPECT_LE(ink.minY, 10); break;
            // Takes the midpoint of the bounds and not the centroid, since the letters' ink is not
            // spread evenly over their height.
            case VAlign::Middle: EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, h / 2, 8); break;
            case VAlign::Bottom: EXPECT_GE(ink.maxY, h - 12); break;
        }
        EXPECT_GE(ink.minX, 0);
        EXPECT_LT(ink.maxX, w);
        EXPECT_GE(ink.minY, 0);
        EXPECT_LT(ink.maxY, h);
    }
}

TEST_F(TextRendererTest, LongTextWrapsAtWordsInANarrowBox) {
    const std::string text = "the house breathes when the lights go out";
    TextStyle style;
    style.valign = VAlign::Top;
    Ink wide = inkOf(draw(text, style, 2000, 40));
    Ink narrow = inkOf(draw(text, style, 150, 40));
    EXPECT_GT(narrow.height(), 3 * wide.height()) << "several lines";
    EXPECT_LE(narrow.width(), 150) << "every line fits the box";
    EXPECT_GE(narrow.minX, 0);
    // Wrapping moves words but should not change how much ink they have. The 3 percent allows for
    // glyphs landing on different fractions of a pixel.
    EXPECT_NEAR(narrow.weight, wide.weight, wide.weight * 0.03) << "no word lost or cut";

    // A line break starts a new line even in a wide box.
    Ink broken = inkOf(draw("upstairs\ncellar", style, 2000, 40));
    EXPECT_GT(broken.height(), 2 * inkOf(draw("upstairs cellar", style, 2000, 40)).height() - 5);
}

TEST_F(TextRendererTest, OverflowGrowsTheBitmapInsteadOfClipping) {
    TextStyle style;
    // One word wider than the box: centred on it, spilling both sides.
    Bitmap wide = draw("Unbreakableword", style, 40, 40);
    // The box runs from 0 to 40, so ink below 0 and above 40 with a centroid near 20 shows that
    // the word spills evenly.
    Ink ink = inkOf(wide);
    EXPECT_GT(wide.width, 40);
    EXPECT_LT(wide.offsetX, 0);
    EXPECT_LT(ink.minX, 0);
    EXPECT_GT(ink.maxX, 40);
    EXPECT_NEAR(ink.centreX, 20, 8);
    // The same word in a box with room to spare gives the full ink; a clipped edge would make the
    // weight in the narrow box smaller.
    EXPECT_NEAR(ink.weight, inkOf(draw("Unbreakableword", style, 1000, 40)).weight, 1.0);

    // Lines taller than a top-aligned box run on below it.
    style.valign = VAlign::Top;
    // A 10-pixel box forces each word onto its own line. Top alignment keeps the first line in
    // place, so offsetY stays 0 and the extra height goes below.
    Bitmap tall = draw("one two three four", style, 10, 20);
    EXPECT_EQ(tall.offsetY, 0);
    EXPECT_GT(tall.height, 80);
    EXPECT_GT(inkOf(tall).maxY, 80);
}

TEST_F(TextRendererTest, BoldInkIsHeavier) {
    TextStyle regular, bold, rich;
    bold.bold = true;
    rich.rich = true;
    double r = inkOf(draw("Escape the house", regular)).weight;
    double b = inkOf(draw("Escape the house", bold)).weight;
    double rb = inkOf(draw("<b>Escape the house</b>", rich)).weight;
    // The same text at the same size is compared, so the extra ink can only come from the face.
    // The margin of a fifth is far beyond antialiasing noise.
    EXPECT_GT(b, 1.2 * r);
    EXPECT_NEAR(rb, b, 0.01 * b) << "<b> draws the same bold face";
}

TEST_F(TextRendererTest, SizeAndScaleSetTheInkHeight) {
    TextStyle small, big, scaled, rich;
    small.size = 20;
    big.size = 40;
    scaled.size = 20;
    scaled.scale = 2;
    rich.size = 20;
    rich.scale = 2;
    rich.rich = true;
    Ink s = inkOf(draw("Hold", small, 400, 200));
    Ink b = inkOf(draw("Hold", big, 400, 200));
    // Heights and widths are whole pixels, so doubling the size need not double them exactly; 1.85
    // to 2.15 passes.
    EXPECT_NEAR(static_cast<double>(b.height()) / s.height(), 2.0, 0.15);
    EXPECT_NEAR(static_cast<double>(b.width()) / s.width(), 2.0, 0.15);
    // Size 20 at scale 2 and size 40 at scale 1 both come to 40 pixels, so the heights must be
    // equal and not merely close.
    EXPECT_EQ(inkOf(draw("Hold", scaled, 400, 200)).height(), b.height());
    // <size=N> is in reference pixels too: 10 x 2 is the small one.
    EXPECT_EQ(inkOf(draw("<size=10>Hold</size>", rich, 400, 200)).height(), s.height());
    // Nonsense sizes are held to something drawable, not a crash or a huge bitmap.
    TextStyle absurd;
    absurd.size = 1e9f;
    Bitmap huge = draw("x", absurd, 10, 10);
    EXPECT_LE(huge.height, 2048);
}

}  // namespace
}  // namespace dusk::text
