// libpng's simplified reader converts any PNG to RGBA8.
#include "engine/image/image_file.h"

#include <png.h>

namespace dusk::image {

bool readImage(const std::string& path, Picture& out, std::string& error) {
    out = {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // The format must be set between the two reads and before the buffer is sized: PNG_IMAGE_SIZE
    // depends on it, so a 10 by 5 picture takes 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture pic;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pic.rgba.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Filled only now, so a failure in either read leaves the caller's picture empty.
    out = std::move(pic);
    return true;
}

}  // namespace dusk::image
