/*
 * Writes small PNG files with libpng and reads them back through readImage, so the expected pixels
 * come from a second, independent source. The good files share one 3x2 size and differ in pixel
 * format, and each must come back as the same plain RGBA8 layout. The bad files must give a
 * failure, a message that starts with the path, and an emptied picture. Both tests put their files
 * in one scratch directory.
 */
#include "engine/image/image_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace dusk::image {
namespace {

namespace fs = std::filesystem;

// The process id in the directory's name keeps test processes running at the same time from
// overwriting each other's files. The directory is made on demand, and it is no error if it
// exists.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("dusk_image_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// One case a pixel format: the 3x2 picture as the file stores it (written by
// libpng from `stored` in `format`) and the RGBA8 a reader must give back.
// Every channel differs, so a swapped or dropped channel shows.
struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<uint8_t> stored;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> colormap = {};  // RGBA entries, palette files only
};

TEST(ReadImage, EveryPngPixelFormatComesBackAsRgba8) {
    // The third pixel is pure blue with alpha 0: its colour must survive, so a reader that
    // multiplies colour by alpha fails here.
    const std::vector<uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,   0,   255, 0,
                                       10,  20, 30, 255, 90, 80,  70, 200, 250, 240, 230, 64};
    const Case cases[] = {
        {"rgba", PNG_FORMAT_RGBA, rgba, rgba},
        {"rgb", PNG_FORMAT_RGB, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 90, 80, 70, 250, 240, 230},
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 90, 80, 70, 255, 250, 240, 230, 255}},
        {"grey", PNG_FORMAT_GRAY, {0, 40, 90, 128, 200, 255},
         {0, 0, 0, 255, 40, 40, 40, 255, 90, 90, 90, 255, 128, 128, 128, 255, 200, 200, 200, 255, 255, 255, 255, 255}},
        {"grey-alpha", PNG_FORMAT_GA, {0, 255, 40, 0, 90, 10, 128, 128, 200, 250, 255, 1},
         {0, 0, 0, 255, 40, 40, 40, 0, 90, 90, 90, 10, 128, 128, 128, 128, 200, 200, 200, 250, 255, 255, 255, 1}},
        {"palette", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, {5, 4, 3, 2, 1, 0},
         {250, 240, 230, 64, 90, 80, 70, 200, 10, 20, 30, 255, 0, 0, 255, 0, 0, 255, 0, 128, 255, 0, 0, 255}, rgba},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = 3;
        img.height = 2;
        img.format = c.format;
        // Four bytes make one palette entry, so the 24 bytes of the palette case give 6 entries,
        // and the other formats give 0.
        img.colormap_entries = static_cast<png_uint_32>(c.colormap.size() / 4);
        const fs::path path = scratch(std::string(c.name) + ".png");
        // The row stride of 0 tells libpng that the rows are tightly packed. The palette case
        // stores the indices 5 to 0 over a reversed table, so its first pixel looks up entry 5,
        // the red one.
        ASSERT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, c.stored.data(), 0,
                                            c.colormap.empty() ? nullptr : c.colormap.data()))
            << img.message;
        Picture pic;
        std::string error;
        ASSERT_TRUE(readImage(path.string(), pic, error)) << error;
        EXPECT_EQ(pic.width, 3);
        EXPECT_EQ(pic.height, 2);
        EXPECT_EQ(pic.rgba, c.rgba);
    }
}

TEST(ReadImage, AMissingOrBrokenFileIsAnErrorNamingIt) {
    const fs::path broken = scratch("broken.png");
    // A correct PNG signature followed by junk, so the failure comes after the signature check.
    // The unnamed stream closes at the end of the statement, which puts the bytes in the file
    // before it is read.
    std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
    const fs::path text = scratch("notes.png");
    std::ofstream(text) << "just words";
    for (const fs::path& p : {scratch("missing.png"), broken, text}) {
        SCOPED_TRACE(p.string());
        Picture pic;
        // A width left over from earlier use, so the 0 expected below shows that a failed read
        // clears the picture.
        pic.width = 7;
        std::string error;
        EXPECT_FALSE(readImage(p.string(), pic, error));
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix and leaves the reason after it open.
        EXPECT_EQ(error.rfind("cannot read " + p.string() + ": ", 0), 0u) << error;
        EXPECT_EQ(pic.width, 0);
        EXPECT_TRUE(pic.rgba.empty());
    }
}

}  // namespace
}  // namespace dusk::image
