// The game's own models, made from recipes of bevelled, UV-mapped parts: no
// modelled or third-party asset ships with the game. Writes NAME.glb (glTF
// 2.0 binary, through tinygltf) for every recipe into the folder given, and
// models.json with each model's size in metres for level designers. Every
// model stands in real metres, +y up, its front toward +z, its origin at the
// centre of its bounds (so it takes the place of a box Mesh of that size).
// Recipes that vary use seeded numbers, so a build always makes the same bytes.
//
//     dusk_modelgen content/models [NAME...]

// The one file of the generator that holds tinygltf's code.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "recipes.h"

namespace {

namespace fs = std::filesystem;
using namespace modelgen;

// Goes through the table in materials() for an exact name and returns the first match. The pointer
// aims into that function's static vector, so it stays good for the whole run. An unknown name
// gives null, which toGltf turns into an error that ends the run.
const Material* findMaterial(const std::string& name) {
    for (const Material& m : materials())
        if (name == m.name) return &m;
    return nullptr;
}

/// Appends `bytes` to the buffer as a view of its own, 4-byte aligned.
int addView(tinygltf::Model& g, const void* bytes, size_t size, int target) {
    // buffers[0] has to exist by now, so toGltf adds the buffer before its first view.
    std::vector<unsigned char>& data = g.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    // Taken after the padding and before the bytes go in. Three 16-bit indices end 6 bytes into
    // their aligned view, so the next view begins at byte 8, where floats and 32-bit indices may
    // start.
    v.byteOffset = data.size();
    v.byteLength = size;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), p, p + size);
    g.bufferViews.push_back(v);
    return static_cast<int>(g.bufferViews.size() - 1);
}

// A view holds one array and nothing else, so the accessor keeps its default offset of 0 and its
// data is tightly packed. `count` is in elements: 24 vertices make 72 position floats and 288
// bytes, but a count of 24.
int addAccessor(tinygltf::Model& g, int view, int componentType, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    g.accessors.push_back(a);
    return static_cast<int>(g.accessors.size() - 1);
}

tinygltf::Value numbers(std::initializer_list<double> xs) {
    tinygltf::Value::Array a;
    for (double x : xs) a.emplace_back(x);
    return tinygltf::Value(std::move(a));
}

/// The model as a glTF document: a primitive per material, one mesh, one node.
bool toGltf(const std::string& name, const Mesh& mesh, tinygltf::Model& g, std::string& error) {
    g.asset.version = "2.0";
    g.asset.generator = "duskhouse modelgen";
    g.buffers.emplace_back();
    tinygltf::Sampler sampler;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    // Texture coordinates are lengths along a surface and v is written negated, so they leave 0..1
    // and the picture has to repeat.
    sampler.wrapS = sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
    g.samplers.push_back(sampler);
    // From a texture's name to its index in g.textures: materials with the same picture, such as
    // wood and wood_dark, share one image and one texture within a model.
    std::map<std::string, int> imageOf;
    tinygltf::Mesh gm;
    gm.name = name;
    for (const auto& [matName, list] : mesh.lists()) {
        // glTF allows no accessor of zero elements, so an empty list gets no primitive.
        if (list.indices.empty()) continue;
        const Material* mat = findMaterial(matName);
        if (!mat) {
            error = "no material \"" + matName + "\"";
            return false;
        }
        std::vector<float> pos, nrm, uv;
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (const Vertex& v : list.vertices) {
            const float p[3] = {v.p.x, v.p.y, v.p.z};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
            pos.insert(pos.end(), {v.p.x, v.p.y, v.p.z});
            nrm.insert(nrm.end(), {v.n.x, v.n.y, v.n.z});
            uv.insert(uv.end(), {v.u, -v.v});  // glTF's v runs down the picture
        }
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        const size_t n = list.vertices.size();
        const int ap = addAccessor(g, addView(g, pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
        // glTF requires these bounds on POSITION. The accessor is reached by index, since a later
        // addAccessor can move the vector's contents.
        g.accessors[static_cast<size_t>(ap)].minValues = {lo[0], lo[1], lo[2]};
        g.accessors[static_cast<size_t>(ap)].maxValues = {hi[0], hi[1], hi[2]};
        prim.attributes["POSITION"] = ap;
        prim.attributes["NORMAL"] = addAccessor(g, addView(g, nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
        prim.attributes["TEXCOORD_0"] = addAccessor(g, addView(g, uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
        // The highest index is n - 1, so 65535 vertices reach 65534 and still fit. One vertex more
        // would use 65535, which glTF keeps out of 16-bit indices because it is the primitive
        // restart value.
        if (n <= 65535) {
            std::vector<uint16_t> idx(list.indices.begin(), list.indices.end());
            prim.indices = addAccessor(g, addView(g, idx.data(), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, idx.size());
        } else {
            prim.indices = addAccessor(g, addView(g, list.indices.data(), list.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, list.indices.size());
        }
        tinygltf::Material gmat;
        gmat.name = mat->name;
        gmat.pbrMetallicRoughness.baseColorFactor = {mat->color.r, mat->color.g, mat->color.b, 1};
        // Written out because glTF's default is 1, fully metallic; even steel and brass are
        // coloured by their base colour here.
        gmat.pbrMetallicRoughness.metallicFactor = 0;
        gmat.pbrMetallicRoughness.roughnessFactor = 0.85;
        gmat.emissiveFactor = {mat->emissive.r, mat->emissive.g, mat->emissive.b};
        if (*mat->texture) {
            auto it = imageOf.find(mat->texture);
            if (it == imageOf.end()) {
                tinygltf::Image image;
                // Relative to the .glb itself, so the models folder has to stand beside the
                // textures folder. The picture is only referred to and not opened here.
                image.uri = std::string("../textures/") + mat->texture + ".png";
                image.mimeType = "image/png";
                g.images.push_back(image);
                tinygltf::Texture tex;
                tex.sampler = 0;
                tex.source = static_cast<int>(g.images.size() - 1);
                g.textures.push_back(tex);
                it = imageOf.emplace(mat->texture, static_cast<int>(g.textures.size() - 1)).first;
            }
            gmat.pbrMetallicRoughness.baseColorTexture.index = it->second;
            // Texture coordinates are metres along the surface: one repeat covers `tile` metres.
            tinygltf::Value::Object transform;
            // With a tile of 0.8 the scale is 1.25, so a table top 1.4 m long shows 1.75 repeats.
            // `tile` must not be 0.
            transform["scale"] = numbers({1.0 / mat->tile, 1.0 / mat->tile});
            gmat.pbrMetallicRoughness.baseColorTexture.extensions["KHR_texture_transform"] =
                tinygltf::Value(std::move(transform));
        }
        g.materials.push_back(gmat);
        prim.material = static_cast<int>(g.materials.size() - 1);
        gm.primitives.push_back(prim);
    }
    // glTF wants every extension in use declared. A texture is only added together with a
    // transform, so having textures is the right test.
    if (!g.textures.empty()) g.extensionsUsed.push_back("KHR_texture_transform");
    g.meshes.push_back(gm);
    tinygltf::Node node;
    node.name = name;
    node.mesh = 0;
    g.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    g.scenes.push_back(scene);
    g.defaultScene = 0;
    return true;
}

/// Writes through a temporary file, so a reader never sees half a file.
bool writeFile(const fs::path& path, const std::string& bytes) {
    // In the same folder as the target, so the rename stays within one file system. The .tmp
    // ending is also what generators_test.cpp passes over.
    const fs::path tmp = path.string() + ".tmp";
    {
        // The block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dusk_modelgen FOLDER [NAME...]\n");
        return 2;
    }
    const fs::path out(argv[1]);
    std::vector<std::string> only(argv + 2, argv + argc);
    std::error_code ec;
    fs::create_directories(out, ec);
    std::string list = "{\n  \"models\": [\n";
    bool first = true;
    for (const Recipe& r : recipes()) {
        if (!only.empty() && std::find(only.begin(), only.end(), r.name) == only.end()) continue;
        Mesh mesh;
        r.build(mesh);
        V3 lo, hi;
        mesh.bounds(lo, hi);
        // Puts the centre of the bounds at the origin: the table stands from 0 to 0.7625 m, so it
        // moves down by 0.38125. lo and hi keep their old values, but their difference, used for
        // the size below, is the same.
        mesh.shift((lo + hi) * -0.5f);
        tinygltf::Model g;
        std::string error;
        if (!toGltf(r.name, mesh, g, error)) {
            std::fprintf(stderr, "dusk_modelgen: %s: %s\n", r.name, error.c_str());
            return 1;
        }
        std::ostringstream bytes(std::ios::binary);
        tinygltf::TinyGLTF writer;
        const fs::path file = out / (std::string(r.name) + ".glb");
        // The two flags ask for no pretty-printing and for the binary form. The bytes are gathered
        // in memory first so that writeFile can put them in place whole.
        if (!writer.WriteGltfSceneToStream(&g, bytes, false, true) || !writeFile(file, bytes.str())) {
            std::fprintf(stderr, "dusk_modelgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        char line[256];
        // The comma comes before each entry but the first, so the list ends without one. The plank
        // gives a size of [1.200, 0.025, 0.150]. An entry must fit in 255 characters, and it holds
        // the name twice.
        std::snprintf(line, sizeof line, "%s    {\"name\": \"%s\", \"file\": \"models/%s.glb\", \"size\": [%.3f, %.3f, %.3f]}",
                      first ? "" : ",\n", r.name, r.name, static_cast<double>(hi.x - lo.x),
                      static_cast<double>(hi.y - lo.y), static_cast<double>(hi.z - lo.z));
        list += line;
        first = false;
    }
    list += "\n  ]\n}\n";
    // A run for chosen names leaves models.json alone, since its list would lack the other models.
    if (only.empty() && !writeFile(out / "models.json", list)) {
        std::fprintf(stderr, "dusk_modelgen: cannot write %s\n", (out / "models.json").string().c_str());
        return 1;
    }
    return 0;
}
