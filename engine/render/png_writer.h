#pragma once
// Screenshots: RGBA8 pixels to a PNG file through libpng.

#include <cstdint>
#include <string>
#include <vector>

namespace dusk::render {

/// Rows top to bottom, 4 bytes a pixel. False with the reason in `error`.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

/// Reads a PNG back as RGBA8, rows top to bottom (for tests and tools),
/// through the game's one picture reader (engine/image).
bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error);

}  // namespace dusk::render
