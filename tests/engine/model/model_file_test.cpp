// glTF model files: what a model brings (its primitives, their materials,
// its nodes' placement), what a bad file says, the game's own models'
// promises (real size, origin at the centre), and a scene's Mesh `model`
// errors, in a run as in `check`.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/model_file.h"
#include "engine/scene/check.h"
#include "engine/scene/loader.h"
#include "tests/engine/model/gltf_fixture.h"
#include "tests/engine/scene/fake_schemas.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;
using engine::loadModel;

// Gives each test its own content folder on disk and an empty model cache. Tests put files under
// content with write or writeGltf and then load them by path.
class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        root = fs::temp_directory_path() / ("dusk_model_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could have the same name.
        fs::remove_all(root);
        content = root / "content";
        fs::create_directories(content / "models");
        fs::create_directories(content / "scenes");
        // loadModel hands out the same model for a second load, so a test must not start with
        // models from another one.
        engine::clearModelCache();
    }
    void TearDown() override {
        fs::remove_all(root);
        engine::clearModelCache();
    }
    // Takes a path relative to content, makes the folders it needs, and returns the full path. The
    // text is written byte for byte and the file is closed on return.
    fs::path write(const std::string& rel, const std::string& text) const {
        const fs::path p = content / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // content lies one level below root, so a test can place a file outside the content folder and
    // still have it removed with the rest.
    fs::path root, content;
};

// Checks that the materials, the node's transform and the bounds all come through. The image
// wood.png is never written: the load succeeds without it and only its path is checked.
TEST_F(ModelFiles, LoadsEveryPrimitiveWithItsMaterialWhereItsNodesPutIt) {
    const std::string materials = R"([
        {"name": "paint", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}, "emissiveFactor": [0, 0.5, 0]},
        {"name": "wood", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0,
            "extensions": {"KHR_texture_transform": {"scale": [4, 4]}}}}}])";
    // The node moves the mesh up 2 and doubles it along x.
    const fs::path file =
        writeGltf(content / "models", "two", {quad(0, 0, 1, 1, 0), quad(3, 0, 1, 1, 1)}, materials,
                  R"([{"mesh": 0, "translation": [0, 2, 0], "scale": [2, 1, 1]}])",
                  R"(, "textures": [{"source": 0}], "images": [{"uri": "../textures/wood.png"}])");
    const engine::ModelLoad m = loadModel(content, file);
    ASSERT_TRUE(m.model) << m.error;
    ASSERT_EQ(m.model->primitives.size(), 2u);
    const engine::ModelPrimitive& a = m.model->primitives[0];
    const engine::ModelPrimitive& b = m.model->primitives[1];
    // A quad has four corners and two triangles, which makes six indices.
    EXPECT_EQ(a.vertices.size(), 4u);
    EXPECT_EQ(a.indices.size(), 6u);
    EXPECT_EQ(a.material.name, "paint");
    EXPECT_EQ(a.material.color, (Color{1, 0, 0, 1}));
    // The file's emissive factor has three numbers; the colour gets an alpha of 1.
    EXPECT_EQ(a.material.emissive, (Color{0, 0.5f, 0, 1}));
    EXPECT_EQ(a.material.texture, "");
    EXPECT_EQ(b.material.name, "wood");
    // The file names the image relative to itself, as "../textures/wood.png" seen from
    // content/models. The model keeps it relative to the content folder.
    EXPECT_EQ(b.material.texture, "textures/wood.png");
    // The file's scale is repeats per unit and tile is its inverse: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(b.material.tile, 0.25f);
    // Without normals in the file, each face's own: the quads face +z.
    EXPECT_NEAR(a.vertices[0].nz, 1.0f, 1e-6f);
    // The quads span x from -0.5 to 3.5, which the node's scale doubles to -1 and 7. In y they
    // span -0.5 to 0.5, moved up by 2 to 1.5 and 2.5.
    EXPECT_NEAR(m.model->boundsMin.x, -1.0f, 1e-6f);
    EXPECT_NEAR(m.model->boundsMax.x, 7.0f, 1e-6f);
    EXPECT_NEAR(m.model->boundsMin.y, 1.5f, 1e-6f);
    EXPECT_NEAR(m.model->boundsMax.y, 2.5f, 1e-6f);
    // A second load is the same model, shared.
    EXPECT_EQ(loadModel(content, file).model, m.model);
}

TEST_F(ModelFiles, BadFilesSayWhatIsWrong) {
    const GltfPart tri{{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, -1};
    // Index 7 points past the three vertices. writeGltf gives a part's positions accessor 0 and
    // its indices accessor 1, hence "accessor 1" in the message.
    const GltfPart pastTheEnd{{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 7}, -1};
    // Also leaves good.bin behind, 36 bytes of positions and 6 of indices, which sparse.gltf below
    // uses as its 42-byte buffer.
    writeGltf(content / "models", "good", {tri});
    writeGltf(content / "models", "pastTheEnd", {pastTheEnd});
    // The part uses material 0, which leads to the texture. From content/models the path climbs
    // two levels to root, just outside content.
    writeGltf(content / "models", "farTexture", {GltfPart{tri.xyz, tri.index, 0}},
              R"([{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}])", R"([{"mesh": 0}])",
              R"(, "textures": [{"source": 0}], "images": [{"uri": "../../outside.png"}])");
    // The buffer really exists and has the right size, three vertices of 12 bytes, so the load
    // cannot fail merely because the file is absent.
    std::ofstream(root / "outside.bin") << std::string(36, '\0');
    write("models/farBuffer.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "../../outside.bin", "byteLength": 36}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}], "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 3}]})");
    write("models/text.glb", "this is not a model");
    write("models/nomesh.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}]})");
    write("models/sparse.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "good.bin", "byteLength": 42}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 3, "sparse": {"count": 1,
            "indices": {"bufferView": 0, "componentType": 5125}, "values": {"bufferView": 0}}}]})");
    // Mode 0 is points in glTF, so the file has a mesh but no triangle.
    write("models/points.gltf", R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {}, "mode": 0}]}]})");
    const struct {
        const char* file;
        std::string error;  // "" for none; else how it starts
    } cases[] = {
        {"models/good.gltf", ""},
        {"models/none.glb", "no such file"},
        {"models/text.glb", "not a glTF file"},
        {"models/nomesh.gltf", "has no meshes"},
        {"models/points.gltf", "has no triangles to draw"},
        {"models/pastTheEnd.gltf", "is damaged: accessor 1 names a vertex the primitive does not have"},
        {"models/farTexture.gltf", "is damaged: texture \"../../outside.png\" lies outside the content folder"},
        {"models/farBuffer.gltf", "not a glTF file"},
        {"models/sparse.gltf", "is damaged: accessor 0 is sparse, which is not read"},
    };
    for (const auto& c : cases) {
        const engine::ModelLoad m = loadModel(content, content / c.file);
        // A model and an error exclude each other: the pointer must be null exactly when the row
        // expects a message.
        EXPECT_EQ(m.model == nullptr, !c.error.empty()) << c.file;
        // Compares the start of the message, as further detail may follow it.
        EXPECT_EQ(m.error.substr(0, c.error.size()), c.error) << c.file << ": " << m.error;
    }
}

// Every model the generator makes stands at its listed size, centred on its
// origin, and names only textures the game has.
TEST(GameModels, RealSizeCentredAndTexturesThere) {
    const fs::path game = fs::path(DUSK_SOURCE_DIR) / "content";
    std::ifstream list(game / "models" / "models.json");
    ASSERT_TRUE(list) << "content/models/models.json is made by the build";
    std::stringstream text;
    text << list.rdbuf();
    const std::string s = text.str();
    int count = 0;
    // Searches the list as plain text for each "file" key. Starting again at at + 1 moves past the
    // match just handled.
    for (size_t at = s.find("\"file\": \""); at != std::string::npos; at = s.find("\"file\": \"", at + 1)) {
        // The searched text is nine characters long, so at + 9 is the first character of the file
        // name.
        const size_t from = at + 9, to = s.find('"', from);
        const std::string file = s.substr(from, to - from);
        float size[3] = {0, 0, 0};
        // The size is looked for after the file name, so "size" has to follow "file" in each entry
        // of the list. Its key and bracket are nine characters too.
        ASSERT_EQ(std::sscanf(s.c_str() + s.find("\"size\": [", to) + 9, "%f, %f, %f", &size[0], &size[1], &size[2]), 3);
        const engine::ModelLoad m = loadModel(game, game / file);
        ASSERT_TRUE(m.model) << file << ": " << m.error;
        const Vec3 lo = m.model->boundsMin, hi = m.model->boundsMax;
        // mid is the sum of both bounds, twice the centre. It is zero when the model is centred:
        // -0.5 and 0.5 give 0.
        const float got[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}, mid[3] = {lo.x + hi.x, lo.y + hi.y, lo.z + hi.z};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[k], size[k], 0.001f) << file << " axis " << k;
            EXPECT_NEAR(mid[k], 0.0f, 0.001f) << file << " is not centred on axis " << k;
        }
        for (const engine::ModelPrimitive& p : m.model->primitives) {
            if (p.material.texture.empty()) continue;
            EXPECT_TRUE(fs::is_regular_file(game / p.material.texture)) << file << ": " << p.material.texture;
        }
        ++count;
    }
    // A search that matched nothing would skip the loop and all its checks, so a minimum count is
    // required.
    EXPECT_GE(count, 25);
}

// Loads one scene in two ways and expects the same errors, in the same order and at the same
// positions. Object a is valid and must add none.
TEST_F(ModelFiles, SceneErrorsNameTheModelFileInARunAndInCheck) {
    // This also writes good.bin, so object g names a file that exists and is refused for its
    // extension.
    writeGltf(content / "models", "good", {quad(0, 0, 1, 1, -1)});
    write("models/text.glb", "this is not a model");
    const fs::path scene = write("scenes/S.json",
                                 "{\"format\": 1, \"name\": \"S\", \"objects\": [\n"
                                 R"({"id": "a", "components": [{"type": "Mesh", "model": "models/good.gltf"}]},)" "\n"
                                 R"({"id": "b", "components": [{"type": "Mesh", "model": "models/none.glb"}]},)" "\n"
                                 R"({"id": "c", "components": [{"type": "Mesh", "model": "models/text.glb"}]},)" "\n"
                                 R"({"id": "d", "components": [{"type": "Mesh", "shape": "box", "model": "models/good.gltf"}]},)" "\n"
                                 R"({"id": "e", "components": [{"type": "Mesh", "model": "models/good.gltf"}, {"type": "MeshCollider", "mesh": "self"}]},)" "\n"
                                 R"({"id": "f", "components": [{"type": "Mesh", "model": "../good.gltf"}]},)" "\n"
                                 R"({"id": "g", "components": [{"type": "Mesh", "model": "models/good.bin"}]})" "\n"
                                 "]}");
    const std::string f = scene.string();
    const std::vector<std::string> expected = {
        f + R"(:3:54: objects[1].components[0].model: model file "models/none.glb": no such file)",
        f + R"(:4:54: objects[2].components[0].model: model file "models/text.glb": not a glTF file)",
        f + R"(:5:70: objects[3].components[0].model: a Mesh takes "shape" or "model", not both)",
        f + R"(:6:75: objects[4].components[1]: MeshCollider with mesh "self" cannot use a Mesh's model (models are drawn only))",
        f + R"(:7:54: objects[5].components[0].model: a model path is relative to the content folder, inside it)",
        f + R"(:8:54: objects[6].components[0].model: model file "models/good.bin": a model is a .glb or .gltf file)",
    };
    FakeSchemas schemas;
    // Works on a copy and cuts after the 15 characters of "not a glTF file". Other lines pass
    // unchanged.
    auto cut = [](std::vector<std::string> lines) {
        // tinygltf's own words after "not a glTF file" are its business.
        for (std::string& l : lines)
            if (size_t at = l.find("not a glTF file"); at != std::string::npos) l.resize(at + 15);
        return lines;
    };
    const engine::SceneLoadResult run = engine::loadSceneFile(f, schemas);
    std::vector<std::string> lines;
    for (const auto& e : run.errors) lines.push_back(e.text());
    EXPECT_EQ(cut(lines), expected);
    // The check is given the content folder, while the run above got just the scene's path. Both
    // must resolve the model paths alike.
    const engine::CheckReport report = engine::checkFiles({f}, content, schemas);
    EXPECT_EQ(cut(report.errors), expected);
}

}  // namespace
}  // namespace dusk::test
