// The browser build until its own font backend is in: the renderer links,
// the player learns why no text shows, and it draws everything else.
#include "engine/text/text_renderer.h"

namespace dusk::text {

std::array<uint8_t, 4> Bitmap::at(int, int) const { return {0, 0, 0, 0}; }

TextOpenResult TextRenderer::open(std::string_view) {
    return {nullptr, "text: not available in the web build yet"};
}

TextRenderer::~TextRenderer() = default;

const std::string& TextRenderer::fontFile(bool bold, bool italic) const { return faces_[bold * 2 + italic].file; }

Bitmap TextRenderer::layout(std::string_view, const TextStyle&, float, float) {
    Bitmap b;
    b.error = "text: not available in the web build yet";
    return b;
}

}  // namespace dusk::text
