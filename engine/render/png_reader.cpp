// Pictures read back (tests, screenshots compared): the same reader as
// textures and icons, natively and in the browser.
#include "engine/image/image_file.h"
#include "engine/render/png_writer.h"

namespace dusk::render {

bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error) {
    image::Picture pic;
    if (!image::readImage(path, pic, error)) return false;
    width = pic.width;
    height = pic.height;
    rgba = std::move(pic.rgba);
    return true;
}

}  // namespace dusk::render
