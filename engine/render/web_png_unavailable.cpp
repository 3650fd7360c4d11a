// The browser build until its own picture decoder is in: textures fail to
// load with this reason and surfaces draw in their plain colours.
#include "engine/render/png_writer.h"

namespace dusk::render {

bool writePng(const std::string&, int, int, const std::vector<uint8_t>&, std::string& error) {
    error = "pictures: not available in the web build yet";
    return false;
}

bool readPng(const std::string&, int&, int&, std::vector<uint8_t>&, std::string& error) {
    error = "pictures: not available in the web build yet";
    return false;
}

}  // namespace dusk::render
