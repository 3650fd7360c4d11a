#pragma once
// A glTF 2.0 model (.gltf or .glb) as the engine draws it: every triangle
// primitive of the default scene's nodes, baked into the model's own frame,
// with its material's base colour and colour texture. Models are pictures
// only: nothing here collides.
//
// Files are read through a process-wide cache keyed by their path, so a
// scene check and the renderer that follows parse each file once, and every
// Mesh that shows the same file shares one copy.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace dusk::engine {

struct ModelVertex {
    float px, py, pz;
    float nx, ny, nz;
    // Texture coordinates with v up the picture (as the engine's shapes
    // have them): the file's v, which runs down, negated.
    float u, v;
};

struct ModelMaterial {
    std::string name;  // the file's material name ("" when it has none)
    Color color;       // base colour factor
    Color emissive{0, 0, 0, 1};
    // The colour texture as a path relative to the content folder ("" for
    // none, or for a picture packed inside the file, which is not drawn).
    std::string texture;
    // How many texture coordinate units one repeat covers (from the
    // texture's KHR_texture_transform scale; 1 without it).
    float tile = 1;
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    ModelMaterial material;
};

struct ModelData {
    std::vector<ModelPrimitive> primitives;
    Vec3 boundsMin, boundsMax;  // over every vertex, in the model's frame
};

struct ModelLoad {
    std::shared_ptr<const ModelData> model;  // null on error
    std::string error;                       // why it cannot be used
};

/// Reads `file` (a path under `content`, the content folder; buffers and
/// textures it names must lie inside that folder too). The error says what
/// is wrong without the file's name, which the caller knows: "no such file",
/// "not a glTF file: ...", "has no meshes", ...
ModelLoad loadModel(const std::filesystem::path& content, const std::filesystem::path& file);

/// Drops every cached model (a changed file is read again on next use).
void clearModelCache();

}  // namespace dusk::engine
