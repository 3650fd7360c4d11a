#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/ui_layout.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/scene_index.h"

namespace dusk::render {

using engine::ComponentRec;
using engine::ComponentType;
using engine::ObjectRec;

namespace {

constexpr int kMaxLights = 8;
constexpr float kPi = 3.14159265358979f;
constexpr float kDrawDistance[4] = {30, 60, 120, 250};

// Shaders keep to the common ground of GLSL 3.30 and GLSL ES 3.00: only the
// version line differs (the precision line is legal in both).
constexpr const char* kVersion = "#version 330 core\n";

constexpr const char* kMeshVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFs = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz; w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[8];    // xyz: where it shines; w: cosine of half the cone
uniform vec4 uLightColor[8];  // rgb x intensity; w: range
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
void main() {
    vec3 base = uColor.rgb;
    vec3 c;
    if (uUnlit != 0) {
        c = base + uEmissive;
    } else {
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uCameraPos - vWorld);
        c = uAmbient * base;
        for (int i = 0; i < 8; ++i) {
            if (i >= uLightCount) break;
            vec3 l;
            float att = 1.0;
            if (uLightPos[i].w < 0.5) {
                l = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float x = clamp(dist / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
                att = (1.0 - x * x) * (1.0 - x * x);
                if (uLightPos[i].w > 1.5) {
                    float cosHalf = uLightDir[i].w;
                    float cd = dot(-l, uLightDir[i].xyz);
                    att *= smoothstep(cosHalf, mix(cosHalf, 1.0, 0.15), cd);
                }
            }
            float ndl = max(dot(n, l), 0.0);
            vec3 h = normalize(l + v);
            float spec = ndl > 0.0 ? 0.25 * pow(max(dot(n, h), 0.0), 32.0) : 0.0;
            c += att * uLightColor[i].rgb * (base * ndl + vec3(spec));
        }
        c += uEmissive;
    }
    if (uFog != 0) {
        float d = length(uCameraPos - vWorld);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, uColor.a);
}
)";

// A full-screen triangle from gl_VertexID, no vertex data.
constexpr const char* kSkyVs = R"(
precision highp float;
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFs = R"(
precision highp float;
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uBottom;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCameraPos);
    float t = clamp(dir.y * 0.5 + 0.5, 0.0, 1.0);
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

// A screen rectangle in pixels (origin bottom-left) from gl_VertexID, as a strip.
constexpr const char* kUiVs = R"(
precision highp float;
uniform vec4 uRect;
uniform vec2 uScreen;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 px = uRect.xy + corner * uRect.zw;
    gl_Position = vec4(px / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFs = R"(
precision highp float;
out vec4 fragColor;
uniform vec4 uColor;
void main() { fragColor = uColor; }
)";

/// Column-major 4x4.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

Mat4 inverse(const Mat4& a) {
    // Gauss-Jordan on a copy; the matrices here are well conditioned.
    double w[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) w[i][j] = j < 4 ? a.at(i, j) : (j - 4 == i ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(w[r][c]) > std::abs(w[p][c])) p = r;
        std::swap(w[c], w[p]);
        const double d = w[c][c];
        if (d == 0) return {};
        for (double& x : w[c]) x /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = w[r][c];
            for (int j = 0; j < 8; ++j) w[r][j] -= f * w[c][j];
        }
    }
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = static_cast<float>(w[i][j + 4]);
    return r;
}

/// World from object: translate x rotate x scale.
Mat4 modelMatrix(Vec3 p, Quat q, Vec3 s) {
    Mat4 r;
    const Vec3 axes[3] = {q.rotate({1, 0, 0}) * s.x, q.rotate({0, 1, 0}) * s.y, q.rotate({0, 0, 1}) * s.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    r.at(0, 3) = p.x;
    r.at(1, 3) = p.y;
    r.at(2, 3) = p.z;
    return r;
}

/// Inverse transpose of the model's upper 3x3: R x S^-1 (a zero scale gives 0).
std::array<float, 9> normalMatrix(Quat q, Vec3 s) {
    auto inv = [](float v) { return v != 0 ? 1 / v : 0.0f; };
    const Vec3 axes[3] = {q.rotate({1, 0, 0}) * inv(s.x), q.rotate({0, 1, 0}) * inv(s.y),
                          q.rotate({0, 0, 1}) * inv(s.z)};
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c) {
        n[c * 3 + 0] = axes[c].x;
        n[c * 3 + 1] = axes[c].y;
        n[c * 3 + 2] = axes[c].z;
    }
    return n;
}

/// The camera's space is x right, y up, z forward; GL's looks down -z.
Mat4 viewMatrix(Vec3 p, Quat q) {
    Mat4 v;
    const Vec3 axes[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
    for (int r = 0; r < 3; ++r) {
        const float sign = r == 2 ? -1.0f : 1.0f;
        v.at(r, 0) = sign * axes[r].x;
        v.at(r, 1) = sign * axes[r].y;
        v.at(r, 2) = sign * axes[r].z;
        v.at(r, 3) = -sign * dot(axes[r], p);
    }
    return v;
}

Mat4 perspective(float fovDeg, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovDeg * 0.5f * kPi / 180.0f);
    Mat4 m;
    m.at(0, 0) = f / aspect;
    m.at(1, 1) = f;
    m.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    m.at(3, 2) = -1;
    m.at(3, 3) = 0;
    return m;
}

GLuint compile(GLenum kind, const char* body, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {kVersion, body};
    glShaderSource(s, 2, parts, nullptr);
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

GLuint program(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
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

const ComponentRec* enabledComponent(const ObjectRec& o, ComponentType type) {
    for (const ComponentRec& c : o.comps)
        if (c.type == type && c.enabled) return &c;
    return nullptr;
}

struct LightPick {
    float distance;
    float pos[4], dir[4], color[4];
};

}  // namespace

int fitSamples(int asked, const std::vector<int>& supported) {
    int best = 0;
    for (int s : supported)
        if (s > 1 && s <= asked) best = std::max(best, s);
    return best;
}

struct Renderer::Gpu {
    GLuint meshProgram = 0, skyProgram = 0, uiProgram = 0;
    GLuint emptyVao = 0;
    struct Shape {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    std::array<Shape, 5> shapes;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;

    // Uniform locations.
    GLint uModel = -1, uViewProj = -1, uNormalMat = -1, uColor = -1, uEmissive = -1, uUnlit = -1,
          uAmbient = -1, uCameraPos = -1, uLightCount = -1, uLightPos = -1, uLightDir = -1,
          uLightColor = -1, uFog = -1, uFogColor = -1, uFogRange = -1;
    GLint skyInv = -1, skyCamera = -1, skyTop = -1, skyBottom = -1;
    GLint uiRect = -1, uiScreen = -1, uiColor = -1;

    void dropTarget() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorRb) glDeleteRenderbuffers(1, &colorRb);
        if (depthRb) glDeleteRenderbuffers(1, &depthRb);
        fbo = colorRb = depthRb = 0;
    }

    ~Gpu() {
        dropTarget();
        for (Shape& s : shapes) {
            glDeleteVertexArrays(1, &s.vao);
            glDeleteBuffers(1, &s.vbo);
            glDeleteBuffers(1, &s.ebo);
        }
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteProgram(meshProgram);
        glDeleteProgram(skyProgram);
        glDeleteProgram(uiProgram);
    }
};

std::unique_ptr<Renderer> Renderer::create(std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->gpu_ = std::make_unique<Gpu>();
    Gpu& g = *r->gpu_;
    g.meshProgram = program(kMeshVs, kMeshFs, error);
    if (!g.meshProgram) return nullptr;
    g.skyProgram = program(kSkyVs, kSkyFs, error);
    if (!g.skyProgram) return nullptr;
    g.uiProgram = program(kUiVs, kUiFs, error);
    if (!g.uiProgram) return nullptr;

    auto loc = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    g.uModel = loc(g.meshProgram, "uModel");
    g.uViewProj = loc(g.meshProgram, "uViewProj");
    g.uNormalMat = loc(g.meshProgram, "uNormalMat");
    g.uColor = loc(g.meshProgram, "uColor");
    g.uEmissive = loc(g.meshProgram, "uEmissive");
    g.uUnlit = loc(g.meshProgram, "uUnlit");
    g.uAmbient = loc(g.meshProgram, "uAmbient");
    g.uCameraPos = loc(g.meshProgram, "uCameraPos");
    g.uLightCount = loc(g.meshProgram, "uLightCount");
    g.uLightPos = loc(g.meshProgram, "uLightPos");
    g.uLightDir = loc(g.meshProgram, "uLightDir");
    g.uLightColor = loc(g.meshProgram, "uLightColor");
    g.uFog = loc(g.meshProgram, "uFog");
    g.uFogColor = loc(g.meshProgram, "uFogColor");
    g.uFogRange = loc(g.meshProgram, "uFogRange");
    g.skyInv = loc(g.skyProgram, "uInvViewProj");
    g.skyCamera = loc(g.skyProgram, "uCameraPos");
    g.skyTop = loc(g.skyProgram, "uTop");
    g.skyBottom = loc(g.skyProgram, "uBottom");
    g.uiRect = loc(g.uiProgram, "uRect");
    g.uiScreen = loc(g.uiProgram, "uScreen");
    g.uiColor = loc(g.uiProgram, "uColor");

    glGenVertexArrays(1, &g.emptyVao);
    for (size_t i = 0; i < g.shapes.size(); ++i) {
        MeshData data = buildShape(static_cast<engine::MeshShape>(i));
        Gpu::Shape& s = g.shapes[i];
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glGenBuffers(1, &s.ebo);
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        s.count = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);

    // Sample counts the device offers for colour renderbuffers, largest first.
    GLint n = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &n);
    if (n > 0) {
        r->supported_.assign(static_cast<size_t>(n), 0);
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, n, r->supported_.data());
    }
    if (glGetError() != GL_NO_ERROR) {
        error = "the OpenGL context failed while setting up the renderer";
        return nullptr;
    }
    return r;
}

Renderer::~Renderer() = default;

bool Renderer::takeSamplesChanged() {
    const bool c = samplesChanged_;
    samplesChanged_ = false;
    return c;
}

void Renderer::ensureTarget(int width, int height, int asked) {
    if (width == targetW_ && height == targetH_ && asked == targetAsked_) return;
    const int samples = fitSamples(asked, supported_);
    if (samples != samples_) samplesChanged_ = true;
    samples_ = samples;
    targetW_ = width;
    targetH_ = height;
    targetAsked_ = asked;
    Gpu& g = *gpu_;
    g.dropTarget();
    if (samples == 0) return;  // drawn straight into the window's framebuffer
    glGenFramebuffers(1, &g.fbo);
    glGenRenderbuffers(1, &g.colorRb);
    glGenRenderbuffers(1, &g.depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, g.colorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Not every format pairs with every count: draw without rather than fail.
        g.dropTarget();
        if (samples_ != 0) samplesChanged_ = true;
        samples_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::draw(engine::Engine& engine, SceneIndex& scenes, int width, int height) {
    if (width <= 0 || height <= 0) return;
    uint32_t camera = 0;
    for (uint32_t o : engine.sceneOrder()) {
        const ObjectRec* rec = engine.object(o);
        if (rec && rec->alive && rec->activeInHierarchy && enabledComponent(*rec, ComponentType::Camera))
            camera = o;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        ensureTarget(width, height, engine.antiAliasing());
        if (gpu_->fbo) glBindFramebuffer(GL_FRAMEBUFFER, gpu_->fbo);
        drawScene(engine, scenes, camera, width, height);
        if (gpu_->fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    drawUi(engine, width, height);
}

void Renderer::drawScene(engine::Engine& engine, SceneIndex& scenes, uint32_t camera, int width, int height) {
    Gpu& g = *gpu_;
    const ObjectRec* camRec = engine.object(camera);
    const ComponentRec* camComp = enabledComponent(*camRec, ComponentType::Camera);
    engine::CameraDesc cam;
    if (camComp->desc) cam = std::get<engine::CameraDesc>(camComp->desc->settings);
    const engine::SceneDesc* scene = scenes.sceneOf(camComp->desc);
    if (!scene) scene = scenes.latest();

    const Vec3 camPos = engine.worldPosition(camera);
    const Quat camRot = engine.worldRotation(camera);
    const int q = std::clamp(engine.quality(), 0, 3);
    const float nearPlane = std::max(cam.nearPlane, 1e-4f);
    const float farPlane = std::max(std::min(cam.farPlane, kDrawDistance[q]), nearPlane * 2);
    const Mat4 viewProj = perspective(cam.fov, static_cast<float>(width) / static_cast<float>(height), nearPlane,
                                      farPlane) *
                          viewMatrix(camPos, camRot);

    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    // The sky material fills the background.
    if (scene && !scene->settings.skybox.empty()) {
        auto it = scene->materials.find(scene->settings.skybox);
        if (it != scene->materials.end()) {
            const Mat4 inv = inverse(viewProj);
            glDisable(GL_DEPTH_TEST);
            glUseProgram(g.skyProgram);
            glUniformMatrix4fv(g.skyInv, 1, GL_FALSE, inv.m);
            glUniform3f(g.skyCamera, camPos.x, camPos.y, camPos.z);
            glUniform3f(g.skyTop, it->second.top.r, it->second.top.g, it->second.top.b);
            glUniform3f(g.skyBottom, it->second.bottom.r, it->second.bottom.g, it->second.bottom.b);
            glBindVertexArray(g.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }

    // Lights: the nearest to the camera (directional ones count as nearest).
    std::vector<LightPick> lights;
    std::vector<uint32_t> meshes;
    for (uint32_t o : engine.sceneOrder()) {
        const ObjectRec* rec = engine.object(o);
        if (!rec || !rec->alive || !rec->activeInHierarchy) continue;
        for (const ComponentRec& c : rec->comps) {
            if (!c.enabled) continue;
            if (c.type == ComponentType::Mesh) meshes.push_back(o);
            if (c.type != ComponentType::Light || !c.desc) continue;
            const auto& ld = std::get<engine::LightDesc>(c.desc->settings);
            float intensity = ld.intensity;
            if (auto* st = std::get_if<engine::LightState>(&c.state)) intensity = st->intensity;
            const Vec3 p = engine.worldPosition(o);
            const Vec3 d = engine.worldRotation(o).rotate({0, 0, 1}).normalized();
            LightPick l{};
            l.distance = ld.kind == engine::LightKind::Directional ? 0 : distance(p, camPos);
            const float kind = ld.kind == engine::LightKind::Directional ? 0.0f
                               : ld.kind == engine::LightKind::Point     ? 1.0f
                                                                         : 2.0f;
            l.pos[0] = p.x, l.pos[1] = p.y, l.pos[2] = p.z, l.pos[3] = kind;
            l.dir[0] = d.x, l.dir[1] = d.y, l.dir[2] = d.z;
            l.dir[3] = std::cos(ld.angle * 0.5f * kPi / 180.0f);
            l.color[0] = ld.color.r * intensity, l.color[1] = ld.color.g * intensity;
            l.color[2] = ld.color.b * intensity, l.color[3] = ld.range;
            lights.push_back(l);
        }
    }
    std::stable_sort(lights.begin(), lights.end(),
                     [](const LightPick& a, const LightPick& b) { return a.distance < b.distance; });
    if (lights.size() > kMaxLights) lights.resize(kMaxLights);
    float pos[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {}, col[kMaxLights * 4] = {};
    for (size_t i = 0; i < lights.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            pos[i * 4 + k] = lights[i].pos[k];
            dir[i * 4 + k] = lights[i].dir[k];
            col[i * 4 + k] = lights[i].color[k];
        }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glUseProgram(g.meshProgram);
    glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(g.uCameraPos, camPos.x, camPos.y, camPos.z);
    const Color ambient = scene ? scene->settings.ambient : Color{0.1f, 0.1f, 0.12f, 1};
    glUniform3f(g.uAmbient, ambient.r, ambient.g, ambient.b);
    glUniform1i(g.uLightCount, static_cast<GLint>(lights.size()));
    glUniform4fv(g.uLightPos, kMaxLights, pos);
    glUniform4fv(g.uLightDir, kMaxLights, dir);
    glUniform4fv(g.uLightColor, kMaxLights, col);
    const bool fog = scene && scene->settings.hasFog;
    glUniform1i(g.uFog, fog ? 1 : 0);
    if (fog) {
        const engine::FogDesc& f = scene->settings.fog;
        glUniform3f(g.uFogColor, f.color.r, f.color.g, f.color.b);
        glUniform2f(g.uFogRange, f.start, f.end);
    }

    const engine::MaterialDesc plain;
    for (uint32_t o : meshes) {
        const ObjectRec* rec = engine.object(o);
        const ComponentRec* mc = enabledComponent(*rec, ComponentType::Mesh);
        if (!mc || !mc->desc) continue;
        const auto& md = std::get<engine::MeshDesc>(mc->desc->settings);
        const engine::SceneDesc* owner = scenes.sceneOf(mc->desc);
        const engine::MaterialDesc* mat = &plain;
        if (owner) {
            auto it = owner->materials.find(md.material);
            if (it != owner->materials.end()) mat = &it->second;
        }
        const Vec3 p = engine.worldPosition(o), s = engine.worldScale(o);
        const Quat r = engine.worldRotation(o);
        const Mat4 model = modelMatrix(p, r, s);
        const std::array<float, 9> nm = normalMatrix(r, s);
        glUniformMatrix4fv(g.uModel, 1, GL_FALSE, model.m);
        glUniformMatrix3fv(g.uNormalMat, 1, GL_FALSE, nm.data());
        glUniform4f(g.uColor, mat->color.r, mat->color.g, mat->color.b, mat->color.a);
        glUniform3f(g.uEmissive, mat->emissive.r, mat->emissive.g, mat->emissive.b);
        glUniform1i(g.uUnlit, mat->unlit ? 1 : 0);
        const Gpu::Shape& shape = g.shapes[static_cast<size_t>(md.shape)];
        glBindVertexArray(shape.vao);
        glDrawElements(GL_TRIANGLES, shape.count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::drawUi(engine::Engine& engine, int width, int height) {
    Gpu& g = *gpu_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.uiProgram);
    glUniform2f(g.uiScreen, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(g.emptyVao);
    for (uint32_t o : engine::drawOrder(engine)) {
        const ObjectRec* rec = engine.object(o);
        if (!rec) continue;
        const ComponentRec* c = enabledComponent(*rec, ComponentType::Panel);
        if (!c) c = enabledComponent(*rec, ComponentType::Image);
        if (!c) continue;
        const auto* st = std::get_if<engine::ImageState>(&c->state);
        const Color color = st ? st->color : Color{};
        if (color.a <= 0) continue;
        std::optional<engine::ScreenRect> r = engine::layoutRect(engine, o, width, height);
        if (!r || r->w <= 0 || r->h <= 0) continue;
        glUniform4f(g.uiRect, r->x, r->y, r->w, r->h);
        glUniform4f(g.uiColor, color.r, color.g, color.b, color.a);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

std::vector<uint8_t> Renderer::readPixels(int width, int height) const {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows run bottom to top; images run top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

}  // namespace dusk::render
