#pragma once
// Small glTF files for tests: a .gltf document with its buffer in a .bin
// beside it, written from triangle lists and a materials array.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dusk::test {

struct GltfPart {
    std::vector<float> xyz;       // positions
    std::vector<uint16_t> index;  // triangles
    int material = -1;
};

/// Writes NAME.gltf and NAME.bin into `dir`: one mesh whose primitives are
/// `parts`, placed by `nodes` (a JSON array; by default one node showing the
/// mesh), with `materials` (a JSON array). Returns the .gltf's path.
inline std::filesystem::path writeGltf(const std::filesystem::path& dir, const std::string& name,
                                       const std::vector<GltfPart>& parts, const std::string& materials = "[]",
                                       const std::string& nodes = R"([{"mesh": 0}])", const std::string& extra = "") {
    std::filesystem::create_directories(dir);
    std::vector<unsigned char> bin;
    std::string views, accessors, prims;
    auto append = [&](const void* p, size_t n) {
        while (bin.size() % 4) bin.push_back(0);
        const size_t at = bin.size();
        bin.resize(at + n);
        std::memcpy(bin.data() + at, p, n);
        return at;
    };
    int view = 0;
    for (const GltfPart& part : parts) {
        const size_t pos = append(part.xyz.data(), part.xyz.size() * 4);
        const size_t idx = append(part.index.data(), part.index.size() * 2);
        auto sep = [](std::string& s) { if (!s.empty()) s += ", "; };
        sep(views);
        views += R"({"buffer": 0, "byteOffset": )" + std::to_string(pos) + R"(, "byteLength": )" +
                 std::to_string(part.xyz.size() * 4) + R"(}, {"buffer": 0, "byteOffset": )" + std::to_string(idx) +
                 R"(, "byteLength": )" + std::to_string(part.index.size() * 2) + "}";
        sep(accessors);
        accessors += R"({"bufferView": )" + std::to_string(view) + R"(, "componentType": 5126, "type": "VEC3", "count": )" +
                     std::to_string(part.xyz.size() / 3) + R"(}, {"bufferView": )" + std::to_string(view + 1) +
                     R"(, "componentType": 5123, "type": "SCALAR", "count": )" + std::to_string(part.index.size()) + "}";
        sep(prims);
        prims += R"({"attributes": {"POSITION": )" + std::to_string(view) + R"(}, "indices": )" + std::to_string(view + 1) +
                 (part.material >= 0 ? R"(, "material": )" + std::to_string(part.material) : std::string()) + "}";
        view += 2;
    }
    std::ofstream(dir / (name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    const std::filesystem::path file = dir / (name + ".gltf");
    std::ofstream(file) << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": )" << nodes
                        << R"(, "meshes": [{"primitives": [)" << prims << R"(]}], "materials": )" << materials
                        << R"(, "buffers": [{"uri": ")" << name << R"(.bin", "byteLength": )" << bin.size()
                        << R"(}], "bufferViews": [)" << views << R"(], "accessors": [)" << accessors << "]" << extra
                        << "}";
    return file;
}

/// A quad of w x h in the x-y plane, centred on (cx, cy), facing +z.
inline GltfPart quad(float cx, float cy, float w, float h, int material) {
    const float x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    return {{x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0}, {0, 1, 2, 0, 2, 3}, material};
}

}  // namespace dusk::test
