/*
 * Turns picture files into GL textures and hands out their names by path. The first request in get
 * reads the file, shrinks it on the CPU, uploads it and stores the name; later requests are
 * answered from the map. The map serves one content folder and one quality level at a time, so
 * changing either deletes its textures, and names handed out before must not be used again. Making
 * or deleting textures needs the GL context current, in the destructor too.
 */
#include "engine/render/textures.h"

#include <algorithm>
#include <cstring>

#include "engine/image/image_file.h"
#include "engine/render/gl.h"

namespace dusk::render {

namespace {

// By quality level, where the device filters anisotropically at all (capped
// at what it offers). 1x everywhere for now: under software GL even 2x
// doubles the day house's whole frame at any level, past what a level may
// cost; raise a level's entry once the devices that run it afford it.
constexpr float kAnisotropy[4] = {1, 1, 1, 1};
// The lowest level blends no mip levels (bilinear within the nearest one);
// the rest filter trilinearly.
constexpr GLint kMinFilter[4] = {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR,
                                 GL_LINEAR_MIPMAP_LINEAR};

float deviceAnisotropy() {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 ||
                     std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0)) {
            GLfloat most = 0;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &most);
            return most;
        }
    }
    return 0;
}

}  // namespace

// Each round halves both sides, even one already within the limit, which roughly keeps the shape:
// 1000x300 at limit 256 becomes 500x150, then 250x75.
void shrinkTo(int limit, int& width, int& height, std::vector<uint8_t>& rgba) {
    // Sides stop at 1, so a limit of 0 would keep the loop running for good.
    limit = std::max(limit, 1);
    while (width > limit || height > limit) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 4; ++k) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            // The clamp matters once a side is 1: its single row or column is then
                            // read twice.
                            const int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
                            sum += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + k];
                        }
                    out[(static_cast<size_t>(y) * w + x) * 4 + k] = static_cast<uint8_t>((sum + 2) / 4);
                }
        rgba = std::move(out);
        width = w;
        height = h;
    }
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    for (auto& [path, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    textures_.clear();
}

void TextureCache::setContentDir(std::filesystem::path dir, std::ostream* log) {
    clear();
    dir_ = std::move(dir);
    log_ = log;
}

uint32_t TextureCache::get(const std::string& path, int quality) {
    if (path.empty() || !dir_) return 0;
    quality = std::clamp(quality, 0, 3);
    if (quality != quality_) {
        // The map's key is the path alone, so without this the old level's textures would answer
        // for the new one.
        clear();
        quality_ = quality;
    }
    // A stored 0 is a hit too: an unreadable file is neither read nor reported again until the map
    // is cleared.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    if (maxAniso_ < 0) maxAniso_ = deviceAnisotropy();

    image::Picture pic;
    std::string error;
    GLuint tex = 0;
    if (!image::readImage((*dir_ / path).string(), pic, error)) {
        if (log_) *log_ << "texture \"" << path << "\": " << error << "\n";
    } else {
        int w = pic.width, h = pic.height;
        std::vector<uint8_t>& rgba = pic.rgba;
        shrinkTo(kTextureSize[quality], w, h, rgba);
        glGenTextures(1, &tex);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Must follow the upload, since it builds the smaller levels from level 0; the minifying
        // filters read them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kMinFilter[quality]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (maxAniso_ > 0 && kAnisotropy[quality] > 1)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, std::min(maxAniso_, kAnisotropy[quality]));
    }
    textures_[path] = tex;
    return tex;
}

}  // namespace dusk::render
