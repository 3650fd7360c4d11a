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

// Meshes. The fragment shader is built for one light setup and one kind of
// material at a time (see meshShaderParts): each light's kind and shadow
// filter are constants, so no pixel pays for branches it never takes (a
// software rasteriser runs both sides of every branch). The vertex shader's
// position is invariant, so the depth pass lays down exactly the depths the
// shading pass tests against.
constexpr const char* kMeshVs = R"(
precision highp float;
invariant gl_Position;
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

// Defines TEXTURED, NORMAL_MAPPED, UNLIT and FOG (0 or 1) come before this;
// lights(), made for the frame's lights, after it.
constexpr const char* kMeshFs = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTangent;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2D uNormalTex;
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uLightPos[8];    // xyz; w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[8];    // xyz: where it shines; w: cosine of half the cone
uniform vec4 uLightColor[8];  // rgb x intensity; w: range
uniform vec3 uFogColor;
uniform vec2 uFogRange;
// Shadows: a layer of the shadow map array per casting light, that light's
// world-to-map matrix. The same maps twice: compared at the nearest texel
// (hard: exactly one comparison) and filtered between four (soft: four such
// lookups a texel apart make a smooth edge about four texels wide).
uniform highp sampler2DArrayShadow uShadowMap;
uniform highp sampler2DArrayShadow uShadowMapSoft;
uniform int uShadowLayer[8];
uniform mat4 uShadowMat[8];
uniform float uShadowTexel;
// shadow: 1 hard, 2 soft.
float shadowFactor(int i, int shadow, vec3 n, vec3 l) {
    // Pushed off the surface along its normal, more so at grazing angles,
    // so a surface does not shadow itself.
    float slope = 1.0 - max(dot(n, l), 0.0);
    vec4 p = uShadowMat[i] * vec4(vWorld + n * (0.02 + 0.05 * slope), 1.0);
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
    float ref = q.z - 0.0015;
    float layer = float(uShadowLayer[i]);
    if (shadow == 1) return texture(uShadowMap, vec4(q.xy, layer, ref));
    float t = uShadowTexel;
    return 0.25 * (texture(uShadowMapSoft, vec4(q.xy + vec2(-t, -t), layer, ref)) +
                   texture(uShadowMapSoft, vec4(q.xy + vec2(t, -t), layer, ref)) +
                   texture(uShadowMapSoft, vec4(q.xy + vec2(-t, t), layer, ref)) +
                   texture(uShadowMapSoft, vec4(q.xy + vec2(t, t), layer, ref)));
}
// One light's share; kind 0 directional, 1 point, 2 spot; shadow 0 none.
// Called with constants, so each call keeps only its own path.
vec3 lightTerm(int i, int kind, int shadow, vec3 g, vec3 n, vec3 v, vec3 base) {
    vec3 l;
    float att = 1.0;
    if (kind == 0) {
        l = -uLightDir[i].xyz;
    } else {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        l = d / max(dist, 1e-4);
        float x = clamp(dist / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
        att = (1.0 - x * x) * (1.0 - x * x);
        if (kind == 2) {
            float cosHalf = uLightDir[i].w;
            float cd = dot(-l, uLightDir[i].xyz);
            att *= smoothstep(cosHalf, mix(cosHalf, 1.0, 0.15), cd);
        }
    }
    if (shadow != 0) att *= shadowFactor(i, shadow, g, l);
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float spec = ndl > 0.0 ? 0.25 * pow(max(dot(n, h), 0.0), 32.0) : 0.0;
    return att * uLightColor[i].rgb * (base * ndl + vec3(spec));
}
vec3 lights(vec3 g, vec3 n, vec3 v, vec3 base);
void main() {
    vec3 base = uColor.rgb;
#if TEXTURED
    base *= texture(uTex, vUv).rgb;
#endif
    vec3 c;
#if UNLIT
    c = base + uEmissive;
#else
    vec3 g = normalize(vNormal);
    vec3 n = g;
#if NORMAL_MAPPED
    // Green is up the picture, which is where v grows.
    vec3 t = normalize(vTangent.xyz - g * dot(g, vTangent.xyz));
    vec3 b = cross(g, t) * vTangent.w;
    vec3 m = texture(uNormalTex, vUv).xyz * 2.0 - 1.0;
    n = normalize(t * m.x + b * m.y + g * m.z);
#endif
    vec3 v = normalize(uCameraPos - vWorld);
    c = uAmbient * base + lights(g, n, v, base) + uEmissive;
#endif
#if FOG
    float d = length(uCameraPos - vWorld);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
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

// Depth only: from a light, and from the camera before the meshes are
// shaded (the same sums as kMeshVs's, so the depths match exactly).
constexpr const char* kDepthVs = R"(
precision highp float;
invariant gl_Position;
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    gl_Position = uLightViewProj * w;
}
)";

constexpr const char* kDepthFs = R"(
precision highp float;
void main() {}
)";

}  // namespace dusk::render::shaders
