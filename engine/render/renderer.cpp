/*
 * Draws a frame of the game: the 3D scene into an offscreen target, that target through the post
 * effects into the window, then UI, hint and adverts on top at window size. For the scene it
 * gathers meshes and lights, renders the shadow maps, lays down depth, shades, and fills the rest
 * with sky. Programs, models, shadow maps, targets and text bitmaps live in Gpu and are made when
 * first needed or when their inputs change. The passes share GL state, so their order matters, and
 * calls need the context current.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/core/engine.h"
#include "engine/model/model_file.h"
#include "engine/ui/ui_layout.h"
#include "engine/player/player_controls.h"
#include "engine/render/ads_overlay.h"
#include "engine/render/hint_overlay.h"
#include "engine/render/gl.h"
#include "engine/render/flicker.h"
#include "engine/render/gl_math.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/shaders.h"
#include "engine/render/textures.h"
#include "engine/render/ui_pass.h"
#include "engine/text/text_renderer.h"

namespace dusk::render {

using engine::ComponentRec;
using engine::ComponentType;
using engine::ObjectRec;
using namespace shaders;

namespace {

// Sizes the light arrays here and the uniform uploads. lightsKey() gives each light four bits from
// bit 8 up, so eight lights end at bit 39.
constexpr int kMaxLights = 8;
// By quality level.
constexpr float kDrawDistance[4] = {30, 60, 120, 250};
// Indexed by quality level like the tables around it, so callers clamp the level to 0..3 first.
constexpr float kRenderScale[4] = {0.5f, 0.75f, 1.0f, 1.0f};
// High's soft filter spreads its edge over more of the light's view than
// Ultra's; Low draws no shadows.
constexpr int kShadowMapSize[4] = {512, 1024, 1024, 2048};

// Joins version, head, body and tail into one source, in that order: GLSL wants its version line
// first, the head's defines must precede the body that tests them, and the tail can call functions
// the body has declared. Returns 0 with the compiler's log in `error` on failure, leaving no
// shader object behind.
GLuint compile(GLenum kind, const char* body, std::string& error, const std::string& head = {},
               const std::string& tail = {}) {
    GLuint s = glCreateShader(kind);
    const char* parts[4] = {kVersion, head.c_str(), body, tail.c_str()};
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles and links a pair of shaders; the head and tail go to the fragment shader alone. Returns
// 0 with the reason in `error`, after deleting whatever was made on the way.
GLuint program(const char* vs, const char* fs, std::string& error, const std::string& fsHead = {},
               const std::string& fsTail = {}) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error, fsHead, fsTail);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL frees it when the program goes, so nothing
    // else has to remember these two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The first enabled component of the type, in the object's own order; a disabled one before it is
// passed over. Null when there is none. The pointer goes into o.comps, so it lasts no longer than
// that vector stays unchanged.
const ComponentRec* enabledComponent(const ObjectRec& o, ComponentType type) {
    for (const ComponentRec& c : o.comps)
        if (c.type == type && c.enabled) return &c;
    return nullptr;
}

/// A Button's face, and the label on it or on a child of it, wash grey
/// while the button cannot be used.
bool greyedButton(const engine::Engine& engine, const ObjectRec& o) {
    // The object itself is asked first, then its parent, and the first enabled Button with a state
    // decides. A usable Button on the label therefore keeps it from greying even under an unusable
    // parent. Grandparents are not looked at.
    for (const ObjectRec* r : {&o, o.parent ? engine.object(o.parent) : nullptr}) {
        const ComponentRec* bc = r ? enabledComponent(*r, ComponentType::Button) : nullptr;
        const auto* bs = bc ? std::get_if<engine::ButtonState>(&bc->state) : nullptr;
        if (bs) return !bs->interactable;
    }
    return false;
}

// Averages the channels, squeezes the result into 0.25..0.75 and thins the alpha. Pure red at
// alpha 1 averages 1/3, so it becomes about 0.42 in each channel at alpha 0.6.
Color greyed(const Color& c) {
    const float grey = (c.r + c.g + c.b) / 3;
    return {0.5f * grey + 0.25f, 0.5f * grey + 0.25f, 0.5f * grey + 0.25f, c.a * 0.6f};
}

// One light as gathered for this frame. The float[4] arrays are laid out as the shader's uniforms
// take them; the plain fields after them serve the sorting and the shadow pass on the CPU.
struct LightPick {
    float distance;
    // pos.w holds the kind (0 directional, 1 point, 2 spot), dir.w the cosine of half the cone
    // angle, and color.w the range; color.rgb is already multiplied by intensity and flicker.
    float pos[4], dir[4], color[4];
    engine::LightKind kind;
    ShadowQuality shadows;  // after the global cap
    float range, angle;
    Vec3 position, direction;
};

// What a mesh program is built for: the material's kind in the low bits,
// then the light count and each light's kind and shadow filter.
constexpr uint64_t kTextured = 1, kNormalMapped = 2, kUnlit = 4, kFogged = 8;

// Packs the light count into bits 4 to 7 and four bits per light from bit 8: kind in the lower
// two, shadow filter (0 none, 1 hard, 2 soft) in the upper two. One soft directional light gives 1
// << 4 | 8 << 8 = 2064. meshShaderParts() unpacks the same layout, so the two must change
// together.
uint64_t lightsKey(const std::vector<LightPick>& lights, const GLint* layerOf, const GLint* softOf) {
    uint64_t key = static_cast<uint64_t>(lights.size()) << 4;
    for (size_t i = 0; i < lights.size(); ++i) {
        const uint64_t kind = lights[i].kind == engine::LightKind::Directional ? 0
                              : lights[i].kind == engine::LightKind::Point     ? 1
                                                                               : 2;
        const uint64_t shadow = layerOf[i] < 0 ? 0 : softOf[i] ? 2 : 1;
        key |= (kind | shadow << 2) << (8 + 4 * i);
    }
    return key;
}

/// The fragment shader's defines and its lights() for a key.
void meshShaderParts(uint64_t key, std::string& head, std::string& tail) {
    auto flag = [&](const char* name, uint64_t bit) {
        // The define is written as 0 too, not left out, so the shader can test the name's value in
        // either case.
        head += std::string("#define ") + name + ((key & bit) ? " 1\n" : " 0\n");
    };
    flag("TEXTURED", kTextured);
    flag("NORMAL_MAPPED", kNormalMapped);
    flag("UNLIT", kUnlit);
    flag("FOG", kFogged);
    // The loop over lights is unrolled into one call per light with its kind and filter as literal
    // numbers, so the shader need not branch on them per pixel. Key 2064, one soft directional
    // light, yields lightTerm(0, 0, 2, ...). With no lights the function returns black.
    tail = "vec3 lights(vec3 g, vec3 n, vec3 v, vec3 base) {\n    vec3 c = vec3(0.0);\n";
    const int count = static_cast<int>((key >> 4) & 15);
    for (int i = 0; i < count; ++i) {
        const uint64_t bits = key >> (8 + 4 * i);
        tail += "    c += lightTerm(" + std::to_string(i) + ", " + std::to_string(bits & 3) + ", " +
                std::to_string((bits >> 2) & 3) + ", g, n, v, base);\n";
    }
    tail += "    return c;\n}\n";
}

/// A UI rectangle, skipped when it has no area.
void fillRect(const UiProgram& ui, const engine::ScreenRect& r, const Color& color) {
    // Written as a negated test so that a NaN width or height is skipped as well.
    if (!(r.w > 0 && r.h > 0)) return;
    fillUiRect(ui, r.x, r.y, r.w, r.h, color);
}

/// Vertex and index buffers of one triangle list.
struct GpuShape {
    // Zero names mean nothing was uploaded, and glDelete* ignores them, so an unused GpuShape can
    // still be dropped.
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

/// A model file on the GPU: a triangle list per primitive with the material
/// it carries. Uploaded once, shared by every Mesh that shows the file.
struct GpuModel {
    struct Part {
        GpuShape shape;
        engine::MaterialDesc mat;
    };
    std::vector<Part> parts;
    // Centre and radius are unscaled; gatherScene() applies the object's scale, rotation and
    // position before the sphere is used for culling.
    Vec3 centre;         // of its bounds, in the model's frame
    float radius = 0;    // of the sphere around those bounds
};

/// A mesh to draw: its matrices, material and shape, or the model it shows
/// (then `mat`, when not null, stands in for each of the model's materials),
/// and the sphere around it.
struct DrawItem {
    Mat4 model;
    std::array<float, 9> normal;
    // Null only together with `parts`: drawMeshes() then takes the material each part came with.
    // An item drawn from a built-in shape has a material here.
    const engine::MaterialDesc* mat;
    size_t shape;
    Vec3 scale;
    const GpuModel* parts = nullptr;
    Vec3 centre;
    float radius;
    bool seen;  // inside the camera's view; if not, only its shadow can show
};

// Copies the mesh into new GL buffers and records the attribute layout in a vertex array, so
// drawing later needs that one bind. The CPU copy may be freed afterwards. Leaves the new vertex
// array bound.
GpuShape upload(const MeshData& data) {
    GpuShape s;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ebo);
    // Bound before the index buffer, because the vertex array records which index buffer is
    // attached while it is bound.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Attributes 0 to 4 are position, normal, texture coordinates, their object axes and the
    // tangent with its side. The offsets come from MeshVertex, so reordering its fields is
    // harmless, but the numbers must match the vertex shaders' inputs.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uAxis)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, tx)));
    s.count = static_cast<GLsizei>(data.indices.size());
    return s;
}

// Frees the GL objects but leaves the old names in `s`, so the shape must not be drawn again.
void drop(GpuShape& s) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ebo);
}

void drawTriangles(const GpuShape& s) {
    glBindVertexArray(s.vao);
    glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr);
}

/// Each vertex's tangent from its triangles' texture coordinates, so that a
/// normal map on a model lies the way its picture does.
void addTangents(MeshData& data) {
    // Sums per vertex over the triangles that share it: the directions in which u and v grow.
    // Larger triangles weigh more, as the sums are not normalised first.
    std::vector<Vec3> along(data.vertices.size()), up(data.vertices.size());
    // The bound t + 2 < size leaves out an incomplete triangle at the end of the list.
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const uint32_t i[3] = {data.indices[t], data.indices[t + 1], data.indices[t + 2]};
        const MeshVertex &a = data.vertices[i[0]], &b = data.vertices[i[1]], &c = data.vertices[i[2]];
        const Vec3 e1{b.px - a.px, b.py - a.py, b.pz - a.pz}, e2{c.px - a.px, c.py - a.py, c.pz - a.pz};
        const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = c.u - a.u, dv2 = c.v - a.v;
        const float det = du1 * dv2 - du2 * dv1;
        if (std::abs(det) < 1e-12f) continue;  // no picture across this triangle
        // Solves the two edges for the directions of growing u and v. With edges (1,0,0) and
        // (0,1,0) and uv steps (1,0) and (0,1), det is 1, tu is (1,0,0) and tv is (0,1,0).
        const Vec3 tu = (e1 * dv2 - e2 * dv1) / det, tv = (e2 * du1 - e1 * du2) / det;
        for (uint32_t k : i) along[k] = along[k] + tu, up[k] = up[k] + tv;
    }
    for (size_t k = 0; k < data.vertices.size(); ++k) {
        MeshVertex& v = data.vertices[k];
        const Vec3 n{v.nx, v.ny, v.nz};
        // Takes out the part along the normal, so the tangent lies in the surface even where
        // neighbouring triangles bend.
        Vec3 t = along[k] - n * dot(n, along[k]);
        if (t.length() < 1e-9f) continue;  // keeps the default
        t = t.normalized();
        v.tx = t.x, v.ty = t.y, v.tz = t.z;
        // A mirrored picture needs its own sign: in the example above with v running down, tv is
        // (0,-1,0) while cross(n, t) for n = +z is (0,1,0), so the side is -1.
        v.tw = dot(cross(n, t), up[k]) < 0 ? -1.0f : 1.0f;
    }
}

/// A model's triangle lists in the layout of the built-in shapes: its
/// texture coordinates follow no object axis (the file's own, unscaled).
GpuModel uploadModel(const engine::ModelData& m) {
    // One part per primitive, in the file's order. Vertices are rebuilt as MeshVertex so that
    // models and built-in shapes go through the same programs; uAxis and vAxis keep their default
    // 3.
    GpuModel g;
    for (const engine::ModelPrimitive& p : m.primitives) {
        MeshData data;
        data.indices = p.indices;
        data.vertices.reserve(p.vertices.size());
        for (const engine::ModelVertex& v : p.vertices) {
            MeshVertex mv{v.px, v.py, v.pz, v.nx, v.ny, v.nz};
            mv.u = v.u, mv.v = v.v;
            data.vertices.push_back(mv);
        }
        // Must come after the positions, normals and texture coordinates are in place and before
        // the upload, which copies the data.
        addTangents(data);
        engine::MaterialDesc mat;
        mat.color = p.material.color;
        mat.emissive = p.material.emissive;
        mat.texture = p.material.texture;
        mat.tile = p.material.tile;
        g.parts.push_back({upload(data), mat});
    }
    // The sphere around the bounding box: its middle, and half its diagonal, which reaches the
    // box's corners.
    g.centre = (m.boundsMin + m.boundsMax) * 0.5f;
    g.radius = (m.boundsMax - m.boundsMin).length() * 0.5f;
    return g;
}


/// The six planes (a, b, c, d; inside where a x + b y + c z + d >= 0) of a
/// view-projection's clip volume.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 3; ++i)
            for (int side = 0; side < 2; ++side) {
                // Planes 0 and 1 are left and right, 2 and 3 bottom and top, 4 and 5 near and far.
                float* p = planes[i * 2 + side];
                const float sign = side ? -1.0f : 1.0f;
                // A point is inside when -w <= x <= w in clip space, and likewise for y and z. As
                // w is row 3 times the point and x row 0, w + x >= 0 has the plane row 3 + row 0,
                // and w - x >= 0 has row 3 - row 0.
                for (int k = 0; k < 4; ++k) p[k] = m.at(3, k) + sign * m.at(i, k);
                const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                // Unit normals make the plane's value a distance in world units, which sees()
                // compares with a radius.
                if (len > 0)
                    for (float& x : std::span<float>(p, 4)) x /= len;
            }
    }
    // False only when the sphere lies wholly outside one plane. A sphere near a corner can pass
    // though it is outside, which costs a draw but never loses a visible object.
    bool sees(Vec3 c, float r) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
};

/// The radius of the sphere round a shape at a scale (the shapes are centred
/// on their object, so the rotation does not matter).
float boundingRadius(engine::MeshShape shape, Vec3 s) {
    // Capsules and cylinders are 2 units tall, everything else fits a unit cube.
    const float h = shape == engine::MeshShape::Capsule || shape == engine::MeshShape::Cylinder ? 2.0f : 1.0f;
    // Half the diagonal of the scaled box around the shape, so it can be larger than needed but
    // not too small: a unit sphere gets about 0.87 for its 0.5, a capsule at scale 1 about 1.22
    // for its 1.
    return 0.5f * std::sqrt(s.x * s.x + h * h * s.y * s.y + s.z * s.z);
}

}  // namespace

// The largest supported count not above the one asked for: 8 asked with {4, 2} on offer gives 4.
// Counts of 1 are ignored, and 0, meaning no multisampling, is the answer when nothing fits. The
// order of the list does not matter.
int fitSamples(int asked, const std::vector<int>& supported) {
    int best = 0;
    for (int s : supported)
        if (s > 1 && s <= asked) best = std::max(best, s);
    return best;
}

// Owns the GL objects of the renderer, apart from what TextureCache keeps for itself. It must be
// destroyed while the context that made them is still current.
struct Renderer::Gpu {
    // A mesh program and its uniforms; built when a frame first needs it.
    struct MeshProgram {
        GLuint id = 0;
        // A uniform the built variant does not use stays at -1, and GL ignores sets to location
        // -1, so drawMeshes() can set them without asking which variant it has.
        GLint uModel = -1, uViewProj = -1, uNormalMat = -1, uColor = -1, uEmissive = -1, uAmbient = -1,
              uCameraPos = -1, uLightPos = -1, uLightDir = -1, uLightColor = -1, uFogColor = -1, uFogRange = -1,
              uScale = -1, uTile = -1, uTex = -1, uNormalTex = -1, uShadowMap = -1, uShadowMapSoft = -1,
              uShadowLayer = -1, uShadowMat = -1, uShadowTexel = -1;
        // frameCount is raised before its first use, so 0 never matches and a new program gets its
        // uniforms in the frame it is built.
        uint64_t frame = 0;  // the frame its frame-wide uniforms were last set for
    };
    // By the key that lightsKey() and the material bits make. Entries are not removed until the
    // renderer goes, and an unordered_map keeps its elements in place as it grows, so pointers to
    // them stay good.
    std::unordered_map<uint64_t, MeshProgram> meshPrograms;
    uint64_t frameCount = 0;
    // The shadow maps' two lookups: the nearest texel, and four filtered.
    GLuint shadowHard = 0, shadowSoft = 0;
    GLuint skyProgram = 0, uiProgram = 0;
    GLuint emptyVao = 0;
    // Indexed by the MeshShape value, which DrawItem::shape holds too.
    std::array<GpuShape, 5> shapes;
    // Model files by their content-relative path; one that cannot be read
    // stays here with no parts, reported once.
    std::unordered_map<std::string, GpuModel> models;
    std::optional<std::filesystem::path> contentDir;
    std::ostream* log = nullptr;
    // Loads and uploads the file on the first request and answers from the map afterwards. The
    // entry is made before loading, so a failed file keeps an empty one and is neither read nor
    // logged again. The reference stays good while other models are added, which lets DrawItem
    // keep a pointer to it.
    const GpuModel& model(const std::string& path) {
        auto it = models.find(path);
        if (it != models.end()) return it->second;
        GpuModel& g = models[path];
        // Without a content directory set, paths are taken from "content" under the working
        // directory.
        const std::filesystem::path dir = contentDir.value_or("content");
        engine::ModelLoad m = engine::loadModel(dir, dir / path);
        if (m.model) g = uploadModel(*m.model);
        else if (log) *log << "model file \"" << path << "\": " << m.error << "\n";
        return g;
    }
    // Multisampled target (when samples > 0), resolved by a blit into the
    // scene texture; with no samples the scene is drawn into that texture.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    // The single-sampled target, which the post pass reads as a texture. With multisampling its
    // depth buffer goes unused, since only colour is resolved into it.
    GLuint sceneFbo = 0, sceneTex = 0, sceneDepth = 0;
    GLuint postProgram = 0;
    GLuint depthProgram = 0, shadowFbo = 0, shadowTex = 0;
    // The size and layer count of the texture as it stands, compared by ensureShadowMaps().
    int shadowSize = 0, shadowLayers = 0;
    GLint depthModel = -1, depthViewProj = -1;
    GLint postScene = -1, postVignette = -1, postGrain = -1, postFrame = -1, postExposure = -1,
          postContrast = -1, postSaturation = -1, postTint = -1;

    // Uniform locations.
    GLint skyInv = -1, skyCamera = -1, skyTop = -1, skyBottom = -1, skyTextured = -1, skyTex = -1;
    TextureCache textures;
    GLint uiRect = -1, uiScreen = -1, uiColor = -1, uiTextured = -1, uiTex = -1;
    // Hands the UI program's names and uniform locations to the shared UI helpers. They are
    // borrowed, not owned, so the result must not outlive this object.
    UiProgram ui() const { return {uiProgram, emptyVao, uiRect, uiColor, uiTextured, uiScreen, uiTex}; }
    // A Text's bitmap, remade when what it shows changes.
    struct TextEntry {
        // The fields down to valign are what the bitmap was made from; the ones after it are the
        // result. A new input that changes the look must be added here and to the comparison in
        // drawUiText(), or stale bitmaps would be shown.
        std::string text;
        Color color;
        float size = 0, scale = 0;
        int boxW = 0, boxH = 0;
        bool rich = false;
        int align = 0, valign = 0;
        GLuint tex = 0;
        int w = 0, h = 0, offsetX = 0, offsetY = 0;
    };
    // Object indices key their Text, the same index with the top bit set its TextInput, and
    // 0xFFFF0000 upward the keyboard's labels.
    std::unordered_map<uint32_t, TextEntry> texts;

    void dropMultisampled() {
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        if (msColor) glDeleteRenderbuffers(1, &msColor);
        if (msDepth) glDeleteRenderbuffers(1, &msDepth);
        // Zeroing the names matters beyond deletion: draw() takes msFbo != 0 as the sign that
        // there is something to resolve.
        msFbo = msColor = msDepth = 0;
    }
    void dropTarget() {
        dropMultisampled();
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneTex) glDeleteTextures(1, &sceneTex);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneTex = sceneDepth = 0;
    }

    // Also runs when create() gives up half way, so it has to cope with names that are still 0;
    // the GL delete calls skip those.
    ~Gpu() {
        dropTarget();
        for (GpuShape& s : shapes) drop(s);
        for (auto& [path, m] : models)
            for (GpuModel::Part& p : m.parts) drop(p.shape);
        glDeleteVertexArrays(1, &emptyVao);
        for (auto& [key, p] : meshPrograms) glDeleteProgram(p.id);
        glDeleteSamplers(1, &shadowHard);
        glDeleteSamplers(1, &shadowSoft);
        glDeleteProgram(skyProgram);
        glDeleteProgram(uiProgram);
        glDeleteProgram(postProgram);
        glDeleteProgram(depthProgram);
        for (auto& [o, t] : texts) glDeleteTextures(1, &t.tex);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
    }

    /// The mesh program for `key`, built on first use; null when it does not build.
    MeshProgram* meshProgram(uint64_t key, std::string& error) {
        // An entry whose id is 0 failed to build before. It is answered with null at once, without
        // another attempt and without filling `error` again.
        if (auto it = meshPrograms.find(key); it != meshPrograms.end()) return it->second.id ? &it->second : nullptr;
        std::string head, tail;
        meshShaderParts(key, head, tail);
        // Entered in the map before building, so that a failure is remembered too.
        MeshProgram& p = meshPrograms[key];
        p.id = program(kMeshVs, kMeshFs, error, head, tail);
        if (!p.id) return nullptr;
        // Locations belong to one linked program, so they are looked up for each variant afresh.
        auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.uModel = loc("uModel");
        p.uViewProj = loc("uViewProj");
        p.uNormalMat = loc("uNormalMat");
        p.uColor = loc("uColor");
        p.uEmissive = loc("uEmissive");
        p.uAmbient = loc("uAmbient");
        p.uCameraPos = loc("uCameraPos");
        p.uLightPos = loc("uLightPos");
        p.uLightDir = loc("uLightDir");
        p.uLightColor = loc("uLightColor");
        p.uFogColor = loc("uFogColor");
        p.uFogRange = loc("uFogRange");
        p.uScale = loc("uScale");
        p.uTile = loc("uTile");
        p.uTex = loc("uTex");
        p.uNormalTex = loc("uNormalTex");
        p.uShadowMap = loc("uShadowMap");
        p.uShadowMapSoft = loc("uShadowMapSoft");
        p.uShadowLayer = loc("uShadowLayer");
        p.uShadowMat = loc("uShadowMat");
        p.uShadowTexel = loc("uShadowTexel");
        return &p;
    }

    /// A depth array of `layers` maps of size x size (at least one layer, so
    /// the sampler always has a texture).
    void ensureShadowMaps(int size, int layers) {
        // drawMeshes() binds the array even when no light casts, hence one layer at the least.
        layers = std::max(layers, 1);
        // The usual case: nothing changed since the last frame. A light that starts or stops
        // casting changes the layer count and so reallocates the storage.
        if (shadowTex && size == shadowSize && layers == shadowLayers) return;
        if (!shadowTex) glGenTextures(1, &shadowTex);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTex);
        // Redefines the storage under the same name. What the maps held is lost, which does no
        // harm, as drawShadowMaps() draws each used layer anew in the frame.
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, size, size, layers, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Filtering and comparison come from the two samplers bound with it.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        shadowSize = size;
        shadowLayers = layers;
    }
};

// Builds what does not depend on the window's size: programs, samplers, shapes and the list of
// sample counts. Needs a current context. On failure it returns null with the reason in `error`,
// and the half-built renderer frees what it had.
std::unique_ptr<Renderer> Renderer::create(std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->gpu_ = std::make_unique<Gpu>();
    Gpu& g = *r->gpu_;
    // Every path of the mesh shader once, so a context that cannot run it
    // fails here rather than in a frame: textured, normal-mapped and fogged,
    // lit by a soft directional, a hard spot and a point light.
    if (!g.meshProgram(kTextured | kNormalMapped | kFogged | 3u << 4 | (0u | 2u << 2) << 8 | (2u | 1u << 2) << 12 |
                           1u << 16,
                       error))
        return nullptr;
    for (GLuint* sampler : {&g.shadowHard, &g.shadowSoft}) {
        glGenSamplers(1, sampler);
        const GLint filter = sampler == &g.shadowSoft ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of comparing a reference depth with the stored one, not the
        // depth itself; with GL_LINEAR the results of four comparisons are blended, giving the
        // soft edge.
        glSamplerParameteri(*sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A point no farther from the light than the stored depth passes, so it counts as lit.
        glSamplerParameteri(*sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    g.skyProgram = program(kSkyVs, kSkyFs, error);
    if (!g.skyProgram) return nullptr;
    g.uiProgram = program(kUiVs, kUiFs, error);
    if (!g.uiProgram) return nullptr;
    // The post pass shares the sky's vertex shader, as both draw one three-vertex triangle with no
    // vertex data.
    g.postProgram = program(kSkyVs, kPostFs, error);
    if (!g.postProgram) return nullptr;
    g.depthProgram = program(kDepthVs, kDepthFs, error);
    if (!g.depthProgram) return nullptr;

    auto loc = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    g.skyTextured = loc(g.skyProgram, "uSkyTextured");
    g.skyTex = loc(g.skyProgram, "uSkyTex");
    g.skyInv = loc(g.skyProgram, "uInvViewProj");
    g.skyCamera = loc(g.skyProgram, "uCameraPos");
    g.skyTop = loc(g.skyProgram, "uTop");
    g.skyBottom = loc(g.skyProgram, "uBottom");
    g.uiRect = loc(g.uiProgram, "uRect");
    g.uiScreen = loc(g.uiProgram, "uScreen");
    g.uiColor = loc(g.uiProgram, "uColor");
    g.uiTextured = loc(g.uiProgram, "uTextured");
    g.uiTex = loc(g.uiProgram, "uTex");
    g.depthModel = loc(g.depthProgram, "uModel");
    g.depthViewProj = loc(g.depthProgram, "uLightViewProj");
    g.postScene = loc(g.postProgram, "uScene");
    g.postVignette = loc(g.postProgram, "uVignette");
    g.postGrain = loc(g.postProgram, "uGrain");
    g.postFrame = loc(g.postProgram, "uFrame");
    g.postExposure = loc(g.postProgram, "uExposure");
    g.postContrast = loc(g.postProgram, "uContrast");
    g.postSaturation = loc(g.postProgram, "uSaturation");
    g.postTint = loc(g.postProgram, "uTint");

    // A core context refuses to draw without a vertex array bound, even when the vertex shader
    // reads no attributes. The sky, the post pass and the UI use this empty one.
    glGenVertexArrays(1, &g.emptyVao);
    // The index is the enum's value, so the array's size must cover the MeshShape values.
    for (size_t i = 0; i < g.shapes.size(); ++i) g.shapes[i] = upload(buildShape(static_cast<engine::MeshShape>(i)));
    glBindVertexArray(0);

    // Sample counts the device offers for colour renderbuffers, largest first.
#ifdef __EMSCRIPTEN__
    // WebGL 2 answers GL_SAMPLES only, with as many counts as there are.
    r->supported_.assign(16, 0);
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, 16, r->supported_.data());
    // Slots the driver did not fill are still 0 and are taken out.
    std::erase(r->supported_, 0);
#else
    GLint n = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &n);
    if (n > 0) {
        r->supported_.assign(static_cast<size_t>(n), 0);
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, n, r->supported_.data());
    }
#endif
    // GL keeps an error until it is asked for, so this one check covers the calls above it.
    if (glGetError() != GL_NO_ERROR) {
        error = "the OpenGL context failed while setting up the renderer";
        return nullptr;
    }
    return r;
}

Renderer::~Renderer() = default;

// Call it before the first frame that shows a model: a path once looked up keeps the result it
// had. `log` is kept as a pointer, not owned, and must outlive its use here; null means load
// errors are not reported.
void Renderer::setContentDir(const std::filesystem::path& dir, std::ostream* log) {
    gpu_->textures.setContentDir(dir, log);
    gpu_->contentDir = dir;
    gpu_->log = log;
}

// Reads the flag and clears it, so a change of the sample count is reported once.
bool Renderer::takeSamplesChanged() {
    const bool c = samplesChanged_;
    samplesChanged_ = false;
    return c;
}

// Makes the offscreen target for the 3D scene, and a multisampled one in front of it when the
// device can give some of the samples asked for.
void Renderer::ensureTarget(int width, int height, int asked) {
    // Compares with the count asked for, not the one granted. Otherwise a device that gives 4 for
    // 8 would have its targets rebuilt every frame.
    if (width == targetW_ && height == targetH_ && asked == targetAsked_) return;
    Gpu& g = *gpu_;
    // The old objects go first, so that two full sets of targets need not fit in memory together.
    g.dropTarget();
    targetW_ = width;
    targetH_ = height;
    targetAsked_ = asked;

    glGenFramebuffers(1, &g.sceneFbo);
    glGenTextures(1, &g.sceneTex);
    glGenRenderbuffers(1, &g.sceneDepth);
    glBindTexture(GL_TEXTURE_2D, g.sceneTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear, so a reduced render scale is smoothed on its way up to the window.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so that linear filtering at the border does not bring in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, g.sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.sceneTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.sceneDepth);

    // Zero leaves the multisampled objects unmade, and draw() then renders straight into the scene
    // texture.
    int samples = fitSamples(asked, supported_);
    if (samples > 0) {
        glGenFramebuffers(1, &g.msFbo);
        glGenRenderbuffers(1, &g.msColor);
        glGenRenderbuffers(1, &g.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, g.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, g.msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Not every format pairs with every count: draw without rather than fail.
            g.dropMultisampled();
            samples = 0;
        }
    }
    // Raised only when the granted count differs from the previous one, not on a mere resize.
    if (samples != samples_) samplesChanged_ = true;
    samples_ = samples;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one frame into framebuffer 0, from back to front: cleared black, the scene if there is a
// camera, the UI, the hint, the adverts. A window without area, as when minimised, draws nothing.
// Presenting the frame is left to the caller.
void Renderer::draw(engine::Engine& engine, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Object 0 stands for no camera here. The loop does not stop at the first match, so of several
    // active cameras the last in scene order is used.
    uint32_t camera = 0;
    for (uint32_t o : engine.sceneOrder()) {
        const ObjectRec* rec = engine.object(o);
        if (rec && rec->alive && rec->activeInHierarchy && enabledComponent(*rec, ComponentType::Camera))
            camera = o;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the colour and depth masks, so whatever an earlier pass
    // left set has to be undone before clearing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        // The render scale applies to the 3D scene only.
        const float scale = kRenderScale[std::clamp(engine.quality(), 0, 3)];
        // At 1280x720 and scale 0.75 the scene is drawn at 960x540. At least one pixel remains,
        // since a target of size 0 is not valid.
        const int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
        ensureTarget(sw, sh, engine.antiAliasing());
        Gpu& g = *gpu_;
        glBindFramebuffer(GL_FRAMEBUFFER, g.msFbo ? g.msFbo : g.sceneFbo);
        drawScene(engine, camera, sw, sh);
        if (g.msFbo) {
            // The post pass cannot sample a renderbuffer, so the samples are averaged into the
            // scene texture first. The rectangles are equal because a multisampled blit may not
            // scale; depth is not copied, as no later pass reads it.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.sceneFbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // drawScene() left the viewport at the scaled size; from here on drawing is at window size
        // again.
        glViewport(0, 0, width, height);

        // Not null: the camera was chosen above by the same test.
        const ComponentRec* camComp = enabledComponent(*engine.object(camera), ComponentType::Camera);
        engine::CameraPostDesc post;  // neutral unless the camera has effects
        // White tint leaves the colours as they are.
        post.tint = Color{1, 1, 1, 1};
        if (camComp->desc) {
            const auto& cd = std::get<engine::CameraDesc>(camComp->desc->settings);
            if (cd.hasPost) post = cd.post;
        }
        glUseProgram(g.postProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.sceneTex);
        glUniform1i(g.postScene, 0);
        glUniform1f(g.postVignette, post.vignette);
        glUniform1f(g.postGrain, post.grain);
        // The grain's pattern follows the frame number, so a replay draws the same.
        glUniform1f(g.postFrame, static_cast<float>(engine.frame() % 1024));
        glUniform1f(g.postExposure, post.exposure);
        glUniform1f(g.postContrast, post.contrast);
        glUniform1f(g.postSaturation, post.saturation);
        glUniform3f(g.postTint, post.tint.r, post.tint.g, post.tint.b);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(g.emptyVao);
        // Three vertices from the vertex shader alone: one triangle for the whole window. Both
        // tests above are off, so it replaces what is there.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    // Outside the camera's branch, so menus appear even in a scene without a camera.
    drawUi(engine, width, height);
    const Gpu& g = *gpu_;
    drawHintOverlay(text_, g.ui(), width, height);
    // Adverts go over everything, the UI and hints included.
    drawAdsOverlay(engine, text_, g.ui(), width, height);
}

/// The camera's view for one frame, and where to draw each object in it.
struct Renderer::View {
    engine::Engine& engine;
    // True while frames are drawn between physics steps; pose() then blends, and `alpha` is
    // ignored otherwise.
    bool betweenSteps;
    float alpha;  // how far between physics steps
    Vec3 camPos;
    Quat camRot;
    Mat4 viewProj;
    float farPlane = 0;
    // Already clamped to 0..3 by drawScene(), so it can index the tables directly.
    int q = 0;  // quality level

    /// Between physics steps in interactive play, bodies are drawn part of the
    /// way to their next pose; otherwise at the poses the scripts see.
    void pose(uint32_t o, Vec3& p, Quat& r) const {
        if (betweenSteps) {
            // The camera, meshes and lights go through this one function, so they agree on the
            // moment shown and do not jitter against each other.
            engine.drawnPose(o, alpha, p, r);
        } else {
            p = engine.worldPosition(o);
            r = engine.worldRotation(o);
        }
    }
};

/// What a frame draws: the meshes with their materials, and the lights
/// nearest the camera with their shadow layers.
struct Renderer::DrawList {
    std::vector<DrawItem> items;
    std::vector<LightPick> lights;
    // Flat copies for glUniform4fv, four floats per light, in the same order as `lights`. Unused
    // slots stay zero.
    float pos[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {}, col[kMaxLights * 4] = {};
    // layerOf is the light's layer in the shadow array, or -1 when it casts none; softOf chooses
    // the filter. Both are set by drawShadowMaps(), so drawMeshes() must come after it.
    GLint layerOf[kMaxLights] = {}, softOf[kMaxLights] = {};
    float shadowMats[kMaxLights * 16] = {};
    int mapSize = 0;
};

// Draws the scene into the framebuffer bound on entry, at width x height. The order is fixed:
// gathering fills the list, the shadow pass completes it, the meshes use both, and the sky relies
// on the meshes' depth.
void Renderer::drawScene(engine::Engine& engine, uint32_t camera, int width, int height) {
    GLint target = 0;  // the framebuffer the scene goes into; the shadow pass binds its own
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);

    const ObjectRec* camRec = engine.object(camera);
    const ComponentRec* camComp = enabledComponent(*camRec, ComponentType::Camera);
    engine::CameraDesc cam;
    if (camComp->desc) cam = std::get<engine::CameraDesc>(camComp->desc->settings);
    // Ambient light, fog and sky come from the camera's own scene, or from the open one when the
    // camera belongs to none.
    const engine::SceneDesc* scene = engine.sceneDescOf(camera);
    if (!scene) scene = engine.openSceneDesc();

    View view{engine, betweenSteps_, betweenSteps_ ? engine.stepFraction() : 1.0f, {}, {}, {}};
    view.pose(camera, view.camPos, view.camRot);
    view.q = std::clamp(engine.quality(), 0, 3);
    // A near plane at 0 or below would break the projection's depth terms.
    const float nearPlane = std::max(cam.nearPlane, 1e-4f);
    // The draw distance cuts the camera's far plane: 1000 at level 1 becomes 60. It stays beyond
    // the near plane whatever the settings: near 100 at level 0 gives 200, not 30.
    view.farPlane = std::max(std::min(cam.farPlane, kDrawDistance[view.q]), nearPlane * 2);
    view.viewProj = perspective(cam.fov, static_cast<float>(width) / static_cast<float>(height), nearPlane,
                                view.farPlane) *
                    viewMatrix(view.camPos, view.camRot);

    DrawList list;
    gatherScene(engine, view, list);
    drawShadowMaps(view, list, target);

    // The shadow pass restores the framebuffer but not the viewport, which still has the shadow
    // map's size if a light cast.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // box() winds opposite faces the same way round, so culling either side would lose faces that
    // should show.
    glDisable(GL_CULL_FACE);
    drawMeshes(scene, view, list);
    // The sky last, only where no mesh is: it lies on the far plane.
    drawSky(engine, scene, view);
    // The sky and the meshes turn depth writes off; left so, the next clear of a depth buffer
    // would do nothing.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    // The post pass and the UI go over the frame in drawing order, not by depth.
    glDisable(GL_DEPTH_TEST);
}

// Walks the active objects once and records what they draw and how they shine, then chooses and
// orders the lights. Meshes outside the view are kept, marked as unseen, because their shadows may
// fall into it.
void Renderer::gatherScene(engine::Engine& engine, const View& view, DrawList& list) const {
    // Stands in for a material name the scene does not know. Static, because the draw list keeps a
    // pointer to it.
    static const engine::MaterialDesc plain;
    const Frustum inView(view.viewProj);
    for (uint32_t o : engine.sceneOrder()) {
        const ObjectRec* rec = engine.object(o);
        if (!rec || !rec->alive || !rec->activeInHierarchy) continue;
        for (const ComponentRec& c : rec->comps) {
            if (!c.enabled || !c.desc) continue;
            if (c.type == ComponentType::Mesh) {
                const auto& md = std::get<engine::MeshDesc>(c.desc->settings);
                const engine::MaterialDesc* mat = &plain;
                // Names are looked up in the scene the object came from, so two loaded scenes may
                // use one name for different materials.
                if (const engine::SceneDesc* owner = engine.sceneDescOf(o)) {
                    auto it = owner->materials.find(md.material);
                    if (it != owner->materials.end()) mat = &it->second;
                }
                Vec3 p;
                Quat r;
                view.pose(o, p, r);
                const Vec3 sc = engine.worldScale(o);
                const GpuModel* parts = nullptr;
                Vec3 centre = p;
                float radius = boundingRadius(md.shape, sc);
                if (!md.model.empty()) {
                    parts = &gpu_->model(md.model);
                    // The file could not be read or has no primitives, so there is nothing to draw
                    // or to cast a shadow.
                    if (parts->parts.empty()) continue;
                    // An uneven scale turns the sphere into an ellipsoid; the largest factor,
                    // without its sign, gives a sphere that still covers it.
                    const float grow = std::max({std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)});
                    // Scale, then rotation, then translation, as modelMatrix() does it, so the
                    // sphere sits where the model is drawn.
                    centre = p + r.rotate({parts->centre.x * sc.x, parts->centre.y * sc.y, parts->centre.z * sc.z});
                    radius = parts->radius * grow;
                    // A Mesh that names no material shows the model in its own. One that names an
                    // unknown material does not get here and uses the plain one for its parts.
                    if (md.material.empty()) mat = nullptr;
                }
                list.items.push_back({modelMatrix(p, r, sc), normalMatrix(r, sc), mat, static_cast<size_t>(md.shape), sc,
                                      parts, centre, radius, inView.sees(centre, radius)});
            }
            if (c.type != ComponentType::Light) continue;
            const auto& ld = std::get<engine::LightDesc>(c.desc->settings);
            float intensity = ld.intensity;
            // The state holds the intensity as it is now, the description the one the scene was
            // authored with.
            if (auto* st = std::get_if<engine::LightState>(&c.state)) intensity = st->intensity;
            // Follows game time, not frame time, so a paused clock holds the flicker still. A
            // depth of 0 gives the factor 1.
            intensity *= flickerFactor(ld.flickerSeed, engine.gameTime(), ld.flicker);
            Vec3 p;
            Quat r;
            view.pose(o, p, r);
            // A light shines along its object's +z, the same forward axis as the camera's.
            const Vec3 d = r.rotate({0, 0, 1}).normalized();
            LightPick l{};
            l.kind = ld.kind;
            // Zero puts directional lights ahead of the rest, so lamps cannot push them out of the
            // limited set.
            l.distance = ld.kind == engine::LightKind::Directional ? 0 : distance(p, view.camPos);
            const float kind = ld.kind == engine::LightKind::Directional ? 0.0f
                               : ld.kind == engine::LightKind::Point     ? 1.0f
                                                                         : 2.0f;
            l.pos[0] = p.x, l.pos[1] = p.y, l.pos[2] = p.z, l.pos[3] = kind;
            l.dir[0] = d.x, l.dir[1] = d.y, l.dir[2] = d.z;
            // Half the full cone angle: 60 degrees gives cos 30, about 0.87. A cosine can be
            // compared with a dot product directly, without an arc cosine per pixel.
            l.dir[3] = std::cos(ld.angle * 0.5f * kPi / 180.0f);
            l.color[0] = ld.color.r * intensity, l.color[1] = ld.color.g * intensity;
            l.color[2] = ld.color.b * intensity, l.color[3] = ld.range;
            // Point lights cast none; the global setting caps the rest.
            l.shadows = ld.kind == engine::LightKind::Point ? ShadowQuality::None : std::min(ld.shadows, engine.shadows());
            l.range = ld.range;
            l.angle = ld.angle;
            l.position = p;
            l.direction = d;
            list.lights.push_back(l);
        }
    }
    // The nearest to the camera (directional ones count as nearest).
    std::stable_sort(list.lights.begin(), list.lights.end(),
                     [](const LightPick& a, const LightPick& b) { return a.distance < b.distance; });
    // Cut while still sorted by distance, so the farthest lights are the ones dropped. After the
    // next sort the order no longer says which is near.
    if (list.lights.size() > kMaxLights) list.lights.resize(kMaxLights);
    // Then by kind and shadow filter: the mesh shader is built for the
    // sequence of those, and walking among lamps only reorders their
    // distances, so this keeps the shaders a frame can ask for to a few.
    std::stable_sort(list.lights.begin(), list.lights.end(), [](const LightPick& a, const LightPick& b) {
        return std::pair(a.kind, a.shadows) < std::pair(b.kind, b.shadows);
    });
    for (size_t i = 0; i < list.lights.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            // Slot i stands for the same light in these arrays, in layerOf and softOf, in the
            // shadow matrices and in the program's key, so the order must not change from here on.
            list.pos[i * 4 + k] = list.lights[i].pos[k];
            list.dir[i * 4 + k] = list.lights[i].dir[k];
            list.col[i * 4 + k] = list.lights[i].color[k];
        }
}

/// One depth layer per casting light, drawn from the light; then back to `target`.
void Renderer::drawShadowMaps(const View& view, DrawList& list, int target) {
    Gpu& g = *gpu_;
    // Shadow maps: one layer per casting light, drawn from the light.
    int casters = 0;
    for (size_t i = 0; i < list.lights.size(); ++i) {
        list.layerOf[i] = -1;
        list.softOf[i] = list.lights[i].shadows == ShadowQuality::Soft ? 1 : 0;
        // Layers are numbered over the casting lights alone. Lights with soft, no and hard shadows
        // get layers 0, -1 and 1, and the array needs two.
        if (list.lights[i].shadows != ShadowQuality::None) list.layerOf[i] = casters++;
    }
    // The whole arrays go to the shader, so unused slots have to say that they have no layer.
    for (size_t i = list.lights.size(); i < kMaxLights; ++i) list.layerOf[i] = -1, list.softOf[i] = 0;
    list.mapSize = kShadowMapSize[view.q];
    const int mapSize = list.mapSize;
    // Called even with no casters, because the mesh pass binds the texture regardless.
    g.ensureShadowMaps(mapSize, casters);
    if (casters > 0) {
        glUseProgram(g.depthProgram);
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
        glViewport(0, 0, mapSize, mapSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        // Depth is the sole output of this pass. The mask is global state, so it is set back
        // below, or the scene after it would stay black.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth a little away from the light, more on slanted faces. Without it
        // rounding makes lit surfaces shadow themselves in stripes.
        glPolygonOffset(1.5f, 2.0f);
        const Vec3 camForward = view.camRot.rotate({0, 0, 1});
        for (size_t i = 0; i < list.lights.size(); ++i) {
            if (list.layerOf[i] < 0) continue;
            const LightPick& l = list.lights[i];
            Mat4 lightViewProj;
            if (l.kind == engine::LightKind::Directional) {
                // A box around the nearer part of the view, deep enough for
                // casters behind the camera.
                const float r = std::min(view.farPlane, 40.0f) * 0.5f;
                // With a far plane of 60, r is 20: the box is 40 wide, centred 20 ahead of the
                // camera. The light's eye stands 2 * 20 + 50 = 90 back from that centre and the
                // depth reaches 180, so the centre lies half way.
                const Vec3 centre = view.camPos + camForward * r;
                lightViewProj = orthographic(r, r, 0.05f, 4 * r + 100) * lookAlong(centre - l.direction * (2 * r + 50), l.direction);
            } else {
                // The map covers the spot's cone and range. The clamps keep the tangent finite
                // near 180 degrees and the far plane beyond the near one at 0.05.
                lightViewProj = perspective(std::clamp(l.angle, 1.0f, 179.0f), 1.0f, 0.05f, std::max(l.range, 0.1f)) *
                                lookAlong(l.position, l.direction);
            }
            // Stored by the light's slot, not by its layer, as the shader looks it up with the
            // light's other values.
            std::copy(lightViewProj.m, lightViewProj.m + 16, list.shadowMats + i * 16);
            // Attached before the clear below, which acts on whichever layer is attached at the
            // time.
            glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, g.shadowTex, 0, list.layerOf[i]);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(g.depthViewProj, 1, GL_FALSE, lightViewProj.m);
            const Frustum fromLight(lightViewProj);
            for (const DrawItem& it : list.items) {
                // Tested against the light's view alone: something behind the camera can still
                // throw its shadow into the picture.
                if (!fromLight.sees(it.centre, it.radius)) continue;
                glUniformMatrix4fv(g.depthModel, 1, GL_FALSE, it.model.m);
                if (!it.parts) drawTriangles(g.shapes[it.shape]);
                else
                    for (const GpuModel::Part& part : it.parts->parts) drawTriangles(part.shape);
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
}

/// The sky material fills the background: the engine's, which scripts may change.
void Renderer::drawSky(engine::Engine& engine, const engine::SceneDesc* scene, const View& view) {
    Gpu& g = *gpu_;
    if (scene && !engine.skybox().empty()) {
        // With no skybox named, or a name the scene lacks, nothing is drawn and the black of the
        // clear remains.
        auto it = scene->materials.find(engine.skybox());
        if (it != scene->materials.end()) {
            // Takes clip-space positions back to the world, which lets the sky follow the camera's
            // rotation without any geometry.
            const Mat4 inv = inverse(view.viewProj);
            glEnable(GL_DEPTH_TEST);
            // The sky's depth equals the cleared value of 1, which GL_LESS would reject; with
            // GL_LEQUAL it passes there and fails behind a mesh.
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glUseProgram(g.skyProgram);
            glUniformMatrix4fv(g.skyInv, 1, GL_FALSE, inv.m);
            glUniform3f(g.skyCamera, view.camPos.x, view.camPos.y, view.camPos.z);
            glUniform3f(g.skyTop, it->second.top.r, it->second.top.g, it->second.top.b);
            glUniform3f(g.skyBottom, it->second.bottom.r, it->second.bottom.g, it->second.bottom.b);
            const GLuint skyTex = g.textures.get(it->second.texture, view.q);
            // Without a picture the name is 0 and the shader is told not to sample it.
            glUniform1i(g.skyTextured, skyTex ? 1 : 0);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, skyTex);
            glUniform1i(g.skyTex, 2);
            glBindVertexArray(g.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
}

/// The meshes, lit by the picked lights, shadowed, fogged and textured.
/// Depths first, nearest first, so the shading pass shades each pixel once;
/// then the shading grouped by program and texture.
void Renderer::drawMeshes(const engine::SceneDesc* scene, const View& view, const DrawList& list) {
    Gpu& g = *gpu_;
    // One triangle list with its material: a shape, or a part of a model.
    struct Draw {
        // Pointers into the draw list, the scene's materials, the shapes and the model cache, none
        // of which move during this call.
        const DrawItem* item;
        const engine::MaterialDesc* mat;
        const GpuShape* shape;
        uint64_t key;
        GLuint tex, normalTex;
        // Distance ahead of the camera along its forward axis, measured to the bounding sphere's
        // centre. It serves the sorting alone, so a rough value is enough.
        float depth;
    };
    std::vector<Draw> draws;
    draws.reserve(list.items.size());
    const bool fog = scene && scene->settings.hasFog;
    const uint64_t lit = lightsKey(list.lights, list.layerOf, list.softOf);
    const Vec3 forward = view.camRot.rotate({0, 0, 1});
    auto add = [&](const DrawItem& it, const engine::MaterialDesc& mat, const GpuShape& shape) {
        // Textures are fetched here, before the shading loop begins to keep track of what is bound
        // on units 2 and 3.
        const GLuint tex = g.textures.get(mat.texture, view.q);
        const GLuint normalTex = mat.unlit ? 0 : g.textures.get(mat.normalMap, view.q);
        uint64_t key = (tex ? kTextured : 0) | (fog ? kFogged : 0);
        // The conditional takes in the whole right side, so an unlit material gets no light bits
        // and a change of lights does not call for another unlit program. Textured, fogged and
        // unlit is 1 | 8 | 4 = 13.
        key |= mat.unlit ? kUnlit : (normalTex ? kNormalMapped : 0) | lit;
        draws.push_back({&it, &mat, &shape, key, tex, normalTex, dot(it.centre - view.camPos, forward)});
    };
    for (const DrawItem& it : list.items) {
        if (!it.seen) continue;
        if (!it.parts) add(it, *it.mat, g.shapes[it.shape]);
        else
            for (const GpuModel::Part& part : it.parts->parts) add(it, it.mat ? *it.mat : part.mat, part.shape);
    }
    if (draws.empty()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // The first pass writes depth and no colour, with the cheap depth program also used for
    // shadows.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Nearest first, so that farther surfaces fail the depth test early. A wrong order costs time,
    // not correctness.
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.depth < b.depth; });
    glUseProgram(g.depthProgram);
    glUniformMatrix4fv(g.depthViewProj, 1, GL_FALSE, view.viewProj.m);
    for (const Draw& d : draws) {
        glUniformMatrix4fv(g.depthModel, 1, GL_FALSE, d.item->model.m);
        drawTriangles(*d.shape);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The depths are final now. The shading pass tests against them without writing.
    glDepthMask(GL_FALSE);
    // Each visible surface meets its own depth from the first pass, which GL_LESS would reject.
    // This relies on the depth and mesh vertex shaders giving the same position for the same
    // vertex, so their arithmetic must stay alike.
    glDepthFunc(GL_LEQUAL);

    // Changing program costs most, so it leads the order, then the colour texture, then the normal
    // map. Stable, so equal draws stay nearest first.
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.tex != b.tex) return a.tex < b.tex;
        return a.normalTex < b.normalTex;
    });
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, g.shadowTex);
    // One depth array on two units, with a sampler object on each: the nearest-texel comparison on
    // unit 1, the filtered one on unit 4. A sampler object takes the place of the texture's own
    // filter settings.
    glBindSampler(1, g.shadowHard);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D_ARRAY, g.shadowTex);
    glBindSampler(4, g.shadowSoft);
    ++g.frameCount;
    // A faint bluish grey when there is no scene to take it from, so meshes are not wholly black.
    const Color ambient = scene ? scene->settings.ambient : Color{0.1f, 0.1f, 0.12f, 1};
    Gpu::MeshProgram* p = nullptr;
    // A key uses no bit above 39, so this value matches none and the first draw binds its program.
    // The texture names below start out of the way likewise, since 0 is a valid value meaning no
    // texture.
    uint64_t bound = ~uint64_t{0};
    GLuint boundTex = ~0u, boundNormal = ~0u;
    for (const Draw& d : draws) {
        if (d.key != bound) {
            bound = d.key;
            std::string error;
            p = g.meshProgram(d.key, error);
            // The program did not build. `bound` already holds its key, so the following draws of
            // that key are skipped by the test further down without asking again.
            if (!p) continue;
            glUseProgram(p->id);
            // Uniforms stay with their program, so the frame-wide ones are sent once a frame even
            // if the program is bound again.
            if (p->frame != g.frameCount) {
                p->frame = g.frameCount;
                glUniformMatrix4fv(p->uViewProj, 1, GL_FALSE, view.viewProj.m);
                glUniform3f(p->uCameraPos, view.camPos.x, view.camPos.y, view.camPos.z);
                glUniform3f(p->uAmbient, ambient.r, ambient.g, ambient.b);
                glUniform4fv(p->uLightPos, kMaxLights, list.pos);
                glUniform4fv(p->uLightDir, kMaxLights, list.dir);
                glUniform4fv(p->uLightColor, kMaxLights, list.col);
                glUniform1i(p->uShadowMap, 1);
                glUniform1i(p->uShadowMapSoft, 4);
                glUniform1iv(p->uShadowLayer, kMaxLights, list.layerOf);
                glUniformMatrix4fv(p->uShadowMat, kMaxLights, GL_FALSE, list.shadowMats);
                // One texel's width in texture coordinates: 1/1024 for a map of 1024.
                glUniform1f(p->uShadowTexel, 1.0f / static_cast<float>(list.mapSize));
                // The fog values exist only when the scene has fog, and then the key's fog bit is
                // set as well.
                if (fog) {
                    const engine::FogDesc& f = scene->settings.fog;
                    glUniform3f(p->uFogColor, f.color.r, f.color.g, f.color.b);
                    glUniform2f(p->uFogRange, f.start, f.end);
                }
                glUniform1i(p->uTex, 2);
                glUniform1i(p->uNormalTex, 3);
            }
        }
        if (!p) continue;
        const DrawItem& it = *d.item;
        if (d.tex != boundTex) {
            boundTex = d.tex;
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, d.tex);
        }
        if (d.normalTex != boundNormal) {
            boundNormal = d.normalTex;
            glActiveTexture(GL_TEXTURE3);
            glBindTexture(GL_TEXTURE_2D, d.normalTex);
        }
        glUniformMatrix4fv(p->uModel, 1, GL_FALSE, it.model.m);
        glUniformMatrix3fv(p->uNormalMat, 1, GL_FALSE, it.normal.data());
        // The fourth component serves texture coordinates that follow no object axis (axis 3, as
        // on models): they are multiplied by 1.
        glUniform4f(p->uScale, it.scale.x, it.scale.y, it.scale.z, 1);
        glUniform1f(p->uTile, d.mat->tile);
        glUniform4f(p->uColor, d.mat->color.r, d.mat->color.g, d.mat->color.b, d.mat->color.a);
        glUniform3f(p->uEmissive, d.mat->emissive.r, d.mat->emissive.g, d.mat->emissive.b);
        drawTriangles(*d.shape);
    }
    // A sampler object left on a unit would override the settings of any texture bound there
    // later, comparison mode included.
    glBindSampler(1, 0);
    glBindSampler(4, 0);
}

/// One frame of the UI pass: its program, the UI scale, and the texts it showed.
struct Renderer::UiFrame {
    // Refers to a UiProgram in drawUi(), so a UiFrame lives no longer than that call.
    const UiProgram& ui;
    float scale;
    // Filled by drawUiText(); a cached bitmap whose key is missing at the end of the frame is
    // deleted.
    std::unordered_set<uint32_t> shown;
};

void Renderer::drawUi(engine::Engine& engine, int width, int height) {
    Gpu& g = *gpu_;
    const UiProgram ui = g.ui();
    beginUiPass(ui, width, height);
    // The smaller ratio to 1280x720, so the UI fits in both directions: 1920x1080 gives 1.5, and
    // 2560x720 gives 1.
    UiFrame f{ui, std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f), {}};
    for (uint32_t o : engine::drawOrder(engine.objects())) drawWidgets(engine, f, o, width, height);
    // The on-screen keyboard over everything.
    if (engine.player().keyboardOpen()) drawKeyboard(engine.player(), f, width, height);
    // Bitmaps of texts no longer shown are let go.
    for (auto it = g.texts.begin(); it != g.texts.end();) {
        // A text that was hidden or emptied this frame is not in the set, so its bitmap goes now
        // and is made again if it returns.
        if (f.shown.count(it->first)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.tex);
        // erase() returns the next entry; the erased iterator itself may not be advanced.
        it = g.texts.erase(it);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

/// A text's bitmap, cached under `key`, aligned in the box, not clipped to it.
void Renderer::drawUiText(UiFrame& f, uint32_t key, const std::string& text, const Color& color, float size, bool rich,
                          const engine::TextDesc& td, const engine::ScreenRect& box) {
    Gpu& g = *gpu_;
    // Makes an empty entry for a new key. Its tex of 0 forces the bitmap to be built below.
    // Callers must have checked text_, which is used there without a test.
    Gpu::TextEntry& e = g.texts[key];
    f.shown.insert(key);
    // Whole pixels keep the glyphs as drawn.
    const float left = std::round(box.x), top = std::round(box.y + box.h);
    const int boxW = static_cast<int>(std::lround(box.w)), boxH = static_cast<int>(std::lround(box.h));
    const int align = static_cast<int>(td.align), valign = static_cast<int>(td.valign);
    // Laying out text is the costly part; a text that looks the same as in the last frame skips it
    // and reuses its texture.
    if (!e.tex || e.text != text || e.color != color || e.size != size || e.rich != rich ||
        e.scale != f.scale || e.boxW != boxW || e.boxH != boxH || e.align != align || e.valign != valign) {
        text::TextStyle style;
        style.size = size;
        style.scale = f.scale;
        style.color = color;
        style.rich = rich;
        style.align = td.align == engine::TextAlign::Left    ? text::HAlign::Left
                      : td.align == engine::TextAlign::Right ? text::HAlign::Right
                                                             : text::HAlign::Center;
        style.valign = td.valign == engine::TextVAlign::Top      ? text::VAlign::Top
                       : td.valign == engine::TextVAlign::Bottom ? text::VAlign::Bottom
                                                                 : text::VAlign::Middle;
        const text::Bitmap bmp = text_->layout(text, style, static_cast<float>(boxW), static_cast<float>(boxH));
        if (!e.tex) glGenTextures(1, &e.tex);
        glBindTexture(GL_TEXTURE_2D, e.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A layout may yield no pixels, for a text of spaces for instance. A 1x1 texture is made
        // all the same, so the entry counts as built, and the zero size stored below keeps it from
        // being drawn.
        const bool empty = bmp.width <= 0 || bmp.height <= 0 || bmp.rgba.empty();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, empty ? 1 : bmp.width, empty ? 1 : bmp.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, empty ? nullptr : bmp.rgba.data());
        // The bitmap is drawn one texel to a pixel, so no smoothing is wanted; nearest also avoids
        // the need for mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.text = text;
        e.color = color;
        e.size = size;
        e.rich = rich;
        e.scale = f.scale;
        e.boxW = boxW;
        e.boxH = boxH;
        e.align = align;
        e.valign = valign;
        e.w = empty ? 0 : bmp.width;
        e.h = empty ? 0 : bmp.height;
        // Kept in the entry because they are needed in frames that do not lay the text out again.
        e.offsetX = bmp.offsetX;
        e.offsetY = bmp.offsetY;
    }
    if (e.w <= 0 || e.h <= 0) return;
    // The bitmap's top-left sits at the box's top-left plus its offset
    // (image rows run down, the screen's y up).
    const float bw = static_cast<float>(e.w), bh = static_cast<float>(e.h);
    const float x = left + static_cast<float>(e.offsetX);
    // A box from y = 100 with height 40 has its top at 140; an offset of 10 and a bitmap 20 tall
    // put the lower edge at 140 - 10 - 20 = 110.
    const float y = top - static_cast<float>(e.offsetY) - bh;
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glUniform1i(g.uiTextured, 1);
    glUniform4f(g.uiRect, x, y, bw, bh);
    // White, as the text's colour is already in the bitmap.
    glUniform4f(g.uiColor, 1, 1, 1, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

/// One object's panel or image, slider, text input and text, in that order.
void Renderer::drawWidgets(engine::Engine& engine, UiFrame& f, uint32_t o, int width, int height) {
    const ObjectRec* rec = engine.object(o);
    if (!rec) return;
    // Worked out when the first part needs it and then shared, so an object without a visible
    // widget costs no layout. It may stay empty, so each use checks it.
    std::optional<engine::ScreenRect> r;
    const ComponentRec* c = enabledComponent(*rec, ComponentType::Panel);
    // A Panel comes before an Image when an object has both; only one face is drawn.
    if (!c) c = enabledComponent(*rec, ComponentType::Image);
    const auto* st = c ? std::get_if<engine::ImageState>(&c->state) : nullptr;
    // A face without a state is drawn in the default colour; a fully transparent one is skipped.
    if (c && (!st || st->color.a > 0)) {
        Color color = st ? st->color : Color{};
        // A Button shows its state in its face: darker while a finger
        // holds it, washed grey while it cannot be used.
        const ComponentRec* bc = enabledComponent(*rec, ComponentType::Button);
        const auto* bs = bc ? std::get_if<engine::ButtonState>(&bc->state) : nullptr;
        if (bs && !bs->interactable) {
            color = greyed(color);
        } else if (bs && engine.player().held(o)) {
            color = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
        }
        r = engine::layoutRect(engine.objects(), o, width, height);
        const auto* id = c->type == ComponentType::Image && c->desc
                             ? std::get_if<engine::ImageDesc>(&c->desc->settings)
                             : nullptr;
        // 0 when the Image names no usable picture; the rectangle is then filled with plain
        // colour.
        const GLuint picture = id && r ? gpu_->textures.get(id->image, engine.quality()) : 0;
        if (picture && r->w > 0 && r->h > 0) {
            // The picture keeps its shape: as large as fits, centred.
            const float side = std::min(r->w, r->h);
            glBindTexture(GL_TEXTURE_2D, picture);
            glUniform1i(gpu_->uiTextured, 1);
            // A square with the shorter side, centred: in a rectangle of 200x80 it is 80x80, 60 in
            // from the left.
            glUniform4f(gpu_->uiRect, r->x + (r->w - side) / 2, r->y + (r->h - side) / 2, side, side);
            // The Image's colour tints the picture, greyed or darkened as above when its Button
            // calls for it.
            glUniform4f(gpu_->uiColor, color.r, color.g, color.b, color.a);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        } else if (r) {
            fillRect(f.ui, *r, color);
        }
    }
    // A Slider shows its value: a fill from its left edge to the value's
    // point and a handle there, over whatever track its object draws.
    const ComponentRec* sc = enabledComponent(*rec, ComponentType::Slider);
    if (const auto* ss = sc ? std::get_if<engine::SliderState>(&sc->state) : nullptr) {
        if (!r) r = engine::layoutRect(engine.objects(), o, width, height);
        const float span = ss->max - ss->min;
        // The value's share of the range, held to 0..1: 5 between 0 and 20 gives 0.25. An empty or
        // reversed range counts as full, which also avoids dividing by zero.
        const float t = span > 0 ? std::clamp((ss->value - ss->min) / span, 0.0f, 1.0f) : 1.0f;
        // A NaN value passes through clamp unchanged and is stopped here, before it reaches the
        // rectangles.
        if (r && std::isfinite(t)) {
            fillRect(f.ui, {r->x, r->y, r->w * t, r->h}, Color{0.5f, 0.5f, 0.6f, 1});
            // Scales with the UI, but stays at least two pixels wide so it can be seen in a small
            // window.
            const float handleW = std::max(2.0f, 12.0f * f.scale);
            // Centred on the value's point, so at either end half the handle reaches past the
            // slider's rectangle.
            fillRect(f.ui, {r->x + r->w * t - handleW / 2, r->y, handleW, r->h}, Color{1, 1, 1, 1});
        }
    }
    // A TextInput shows its text, or its placeholder dimmed while empty,
    // from the left of its Rect. Cached apart from any Text on the object.
    const ComponentRec* ic = text_ ? enabledComponent(*rec, ComponentType::TextInput) : nullptr;
    if (const auto* is = ic ? std::get_if<engine::TextInputState>(&ic->state) : nullptr) {
        if (!r) r = engine::layoutRect(engine.objects(), o, width, height);
        const bool empty = is->text.empty();
        const std::string& shownText = empty ? is->placeholder : is->text;
        if (r && !shownText.empty()) {
            engine::TextDesc td;
            td.align = engine::TextAlign::Left;
            // Taken off both sides, with the width held at 0 or more in a box narrower than the
            // two insets.
            const float inset = 12.0f * f.scale;
            // The top bit keeps this key apart from the object's own index, under which a Text on
            // the same object is cached.
            drawUiText(f, 0x80000000u | o, shownText, empty ? Color{0.6f, 0.6f, 0.6f, 1} : Color{1, 1, 1, 1}, 24, false,
                     td, {r->x + inset, r->y, std::max(0.0f, r->w - 2 * inset), r->h});
        }
    }
    const ComponentRec* tc = text_ ? enabledComponent(*rec, ComponentType::Text) : nullptr;
    const auto* ts = tc ? std::get_if<engine::TextState>(&tc->state) : nullptr;
    // Nothing after this but the Text, so an object without one ends here.
    if (!ts || ts->text.empty()) return;
    if (!r) r = engine::layoutRect(engine.objects(), o, width, height);
    if (!r) return;
    engine::TextDesc td;
    if (tc->desc) td = std::get<engine::TextDesc>(tc->desc->settings);
    // The greyed colour is part of the cached inputs, so the bitmap is remade when the button
    // becomes usable or stops being so.
    drawUiText(f, o, ts->text, greyedButton(engine, *rec) ? greyed(ts->color) : ts->color, ts->size, ts->rich, td,
               *r);
}

/// The on-screen keyboard. Its labels are cached under keys above any object's index.
void Renderer::drawKeyboard(const engine::PlayerControls& controls, UiFrame& f, int width, int height) {
    using engine::PlayerControls;
    // The dark backing goes down first, with the keys painted over it.
    fillRect(f.ui, PlayerControls::keyboardOnScreen(PlayerControls::keyboardArea(), width, height),
             Color{0.08f, 0.08f, 0.1f, 0.92f});
    const auto& keys = PlayerControls::keyboardKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const engine::KeyboardKey& k = keys[i];
        const engine::ScreenRect kr = PlayerControls::keyboardOnScreen(k.rect, width, height);
        // The Shift key is lighter while shift is on, so the player can see which letters will
        // come.
        const bool lit = k.kind == engine::KeyboardKey::Kind::Shift && controls.shiftOn();
        fillRect(f.ui, kr, lit ? Color{0.45f, 0.45f, 0.55f, 1} : Color{0.25f, 0.25f, 0.3f, 1});
        // Without a text renderer the keys are still drawn, just without labels.
        if (!text_) continue;
        std::string label = k.label;
        // Shift changes the letters a to z alone; digits and signs keep their labels. 'q' becomes
        // 'Q' by its distance from 'a'.
        if (controls.shiftOn() && k.kind == engine::KeyboardKey::Kind::Char && k.ch >= 'a' && k.ch <= 'z')
            label[0] = static_cast<char>(k.ch - 'a' + 'A');
        // The key's position in the list is its cache key. Shift changes the label's text, so
        // drawUiText() makes that bitmap anew.
        drawUiText(f, 0xFFFF0000u + static_cast<uint32_t>(i), label, Color{}, 28, false, engine::TextDesc{}, kr);
    }
}

// Returns the window's framebuffer as RGBA rows from top to bottom, the form writePng() takes.
// Call it after draw() and before the buffers are swapped, since a swap leaves the back buffer's
// content undefined.
std::vector<uint8_t> Renderer::readPixels(int width, int height) const {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows run bottom to top; images run top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    // Exchanges rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row 2
    // stays. Stopping at half matters, as going on would swap them back.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

}  // namespace dusk::render
