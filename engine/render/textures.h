#pragma once
// Materials' pictures on the GPU: PNG files under the content folder, read on
// first use, cut down to the quality level's size, mipmapped and filtered
// as the level affords (bilinear, trilinear, anisotropic where the device
// offers it). Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace dusk::render {

/// The largest side a texture keeps at each quality level.
inline constexpr int kTextureSize[4] = {128, 256, 512, 1024};

/// Halves an RGBA8 picture (a 2x2 box filter) until neither side is above
/// `limit`; sides stay at least 1.
void shrinkTo(int limit, int& width, int& height, std::vector<uint8_t>& rgba);

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Where paths are read from; a file that cannot be read is reported to
    /// `log` once and drawn as if the material had no texture.
    void setContentDir(std::filesystem::path dir, std::ostream* log);
    /// The texture for a content-relative path at quality level `quality`
    /// (0-3); 0 when there is none. A change of level remakes them all.
    uint32_t get(const std::string& path, int quality);

private:
    void clear();
    std::optional<std::filesystem::path> dir_;
    std::ostream* log_ = nullptr;
    int quality_ = -1;
    float maxAniso_ = -1;  // the device's limit; 0 without the extension
    std::unordered_map<std::string, uint32_t> textures_;  // 0: cannot be read
};

}  // namespace dusk::render
