#pragma once
// Pictures read from files: materials' textures and the HUD's icons. One
// decoder for the whole game: libpng natively, stb_image in the browser (and in
// the second native build of this folder, so the same tests hold for both).

#include <cstdint>
#include <string>
#include <vector>

namespace dusk::image {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom, 4 bytes a pixel
};

/// Reads a PNG file as RGBA8 whatever its own pixel format (grey, palette,
/// 16-bit and alpha-less files are converted). False with "cannot read PATH:
/// why" in `error`; `out` is then empty.
bool readImage(const std::string& path, Picture& out, std::string& error);

}  // namespace dusk::image
