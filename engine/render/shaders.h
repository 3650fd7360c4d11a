#pragma once
// The renderer's shader sources, without their version line: each is written
// for the common ground of GLSL 3.30 and GLSL ES 3.00, so the browser build
// swaps only that line (the precision line is legal in both).

namespace dusk::render::shaders {

#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

constexpr const char* kMeshVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUvAxes;
layout(location = 4) in vec4 aTangent;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
// The object's scale (w 1, for coordinates that follow no axis) and the
// metres one repeat of the texture covers.
uniform vec4 uScale;
uniform float uTile;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTangent;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    // Picture rows run down, v up the surface.
    vUv = vec2(aUv.x * uScale[int(aUvAxes.x)], -aUv.y * uScale[int(aUvAxes.y)]) / uTile;
    vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFs = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTangent;
out vec4 fragColor;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTex;
uniform int uNormalMapped;
uniform sampler2D uNormalTex;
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
// Shadows: a layer of the shadow map array per casting light (-1: none),
// that light's world-to-map matrix, and 1 for soft (5x5 texels), 0 for hard.
uniform highp sampler2DArrayShadow uShadowMap;
uniform int uShadowLayer[8];
uniform int uShadowSoft[8];
uniform mat4 uShadowMat[8];
uniform float uShadowTexel;
float shadowFactor(int i, vec3 n, vec3 l) {
    int layer = uShadowLayer[i];
    if (layer < 0) return 1.0;
    // Pushed off the surface along its normal, more so at grazing angles,
    // so a surface does not shadow itself.
    float slope = 1.0 - max(dot(n, l), 0.0);
    vec4 p = uShadowMat[i] * vec4(vWorld + n * (0.02 + 0.05 * slope), 1.0);
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
    float ref = q.z - 0.0015;
    if (uShadowSoft[i] == 0) return texture(uShadowMap, vec4(q.xy, float(layer), ref));
    float sum = 0.0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            sum += texture(uShadowMap, vec4(q.xy + vec2(float(dx), float(dy)) * uShadowTexel, float(layer), ref));
    return sum / 25.0;
}
void main() {
    vec3 base = uColor.rgb;
    if (uTextured != 0) base *= texture(uTex, vUv).rgb;
    vec3 c;
    if (uUnlit != 0) {
        c = base + uEmissive;
    } else {
        vec3 g = normalize(vNormal);
        vec3 n = g;
        if (uNormalMapped != 0) {
            // Green is up the picture, which is where v grows.
            vec3 t = normalize(vTangent.xyz - g * dot(g, vTangent.xyz));
            vec3 b = cross(g, t) * vTangent.w;
            vec3 m = texture(uNormalTex, vUv).xyz * 2.0 - 1.0;
            n = normalize(t * m.x + b * m.y + g * m.z);
        }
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
            att *= shadowFactor(i, g, l);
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
// A panorama: longitude across, from the zenith at the top row to the nadir.
uniform int uSkyTextured;
uniform sampler2D uSkyTex;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCameraPos);
    if (uSkyTextured != 0) {
        vec2 uv = vec2(atan(dir.x, -dir.z) / 6.2831853 + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / 3.14159265);
        // The top level only: the longitude's wrap would pick a blurred one.
        fragColor = vec4(textureLod(uSkyTex, uv, 0.0).rgb, 1.0);
        return;
    }
    float t = clamp(dir.y * 0.5 + 0.5, 0.0, 1.0);
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

// A screen rectangle in pixels (origin bottom-left) from gl_VertexID, as a strip.
constexpr const char* kUiVs = R"(
precision highp float;
uniform vec4 uRect;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUv = vec2(corner.x, 1.0 - corner.y);  // bitmaps run top to bottom
    vec2 px = uRect.xy + corner * uRect.zw;
    gl_Position = vec4(px / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFs = R"(
precision highp float;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTex;
void main() { fragColor = uTextured != 0 ? texture(uTex, vUv) * uColor : uColor; }
)";

// The scene's texture onto the window: the camera's effects in order
// (vignette, grain, exposure, contrast, saturation, tint); neutral values
// leave the picture as drawn.
constexpr const char* kPostFs = R"(
precision highp float;
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uScene;
uniform float uVignette;
uniform float uGrain;
uniform float uFrame;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
float hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = texture(uScene, uv).rgb;
    float r = length(vNdc) * 0.70710678;
    c *= 1.0 - uVignette * smoothstep(0.35, 1.0, r);
    c += (hash(gl_FragCoord.xy + vec2(uFrame * 17.0, uFrame * 29.0)) - 0.5) * 0.25 * uGrain;
    c *= exp2(uExposure);
    c = (c - 0.5) * uContrast + 0.5;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(l), c, uSaturation);
    c *= uTint;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Depth only, from a light.
constexpr const char* kDepthVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
)";

constexpr const char* kDepthFs = R"(
precision highp float;
void main() {}
)";

}  // namespace dusk::render::shaders
