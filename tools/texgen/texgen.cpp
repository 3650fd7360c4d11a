// The game's own textures, made from recipes: no photographed or third-party
// picture ships with the game. Writes RGBA PNG files into the folder given
// (surfaces 512x512 and seamless, so they repeat; skies as 1024x512
// panoramas), plus a normal map `NAME_n.png` for surfaces with relief.
// Every recipe is deterministic (its noise is seeded), so a build always
// makes the same bytes.
//
//     dusk_texgen content/textures [NAME...]

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr float kPi = 3.14159265f;

struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
// Takes 0xRRGGBB and scales each channel to 0..1; 0x9a6b42 has red 154, which becomes about 0.60.
Rgb hex(uint32_t c) {
    return {static_cast<float>((c >> 16) & 255) / 255, static_cast<float>((c >> 8) & 255) / 255,
            static_cast<float>(c & 255) / 255};
}
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Eased step from 0 at a to 1 at b. The edges may be given in falling order, which boards and
// blocks use for far edges: smooth(1, 0.95, x) is 0 at x = 1, 0.5 at 0.975 and 1 from 0.95 down. a
// and b must differ, or the division is by zero.
float smooth(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

/// What a recipe gives for a point: its colour and its height (0-1, for the
/// normal map).
struct Texel {
    Rgb c;
    // Read only when the picture has a normal map, and then only as differences between
    // neighbours, so values slightly outside 0..1 do no harm.
    float h = 0.5f;
};
using Recipe = std::function<Texel(float u, float v)>;

/// Seamless fractal noise over the unit square, about -1..1: `freq` cells
/// across at the first octave (a power of two), each octave twice as fine.
float fbm(float u, float v, int freq, int octaves, int seed, float gain = 0.5f) {
    float sum = 0, amp = 1, norm = 0;
    // stb_perlin wraps correctly only at powers of two up to 256, so octaves finer than that are
    // dropped. The starting freq must itself be at most 256 and octaves at least 1, or norm stays
    // 0 and the result is 0/0.
    for (int i = 0; i < octaves && freq <= 256; ++i, freq *= 2, amp *= gain) {
        // Wrapping x and y at freq makes u = 0 and u = 1 meet in the same lattice cell. That holds
        // for u and v passed unscaled or times a whole number. The seed also picks the z slice.
        sum += amp * stb_perlin_noise3_seed(u * static_cast<float>(freq), v * static_cast<float>(freq),
                                            0.37f * static_cast<float>(seed), freq, freq, 0, seed);
        norm += amp;
    }
    // Dividing by the summed weights (1.75 for three octaves at gain 0.5) keeps the range alike
    // for any octave count. The 1.6 then stretches the result, since Perlin noise tends to stay
    // well inside -1..1.
    return sum / norm * 1.6f;
}

/// A repeatable hash of integers to 0..1.
float hash(int a, int b, int seed) {
    // The sums are done unsigned, so overflow and negative inputs wrap around in a defined way and
    // give the same bits everywhere.
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly. Both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

/// Distance to the nearest and second nearest of `cells` x `cells` jittered
/// points, wrapping at the square's edges (in cell units), and the nearest's id.
void cellular(float u, float v, int cells, int seed, float& d1, float& d2, int& id) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    d1 = d2 = 1e9f;
    id = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // The double modulo brings negative cells back into range: with 24 cells, gx = -1
            // gives -1 + 24 = 23.
            const int wx = (gx % cells + cells) % cells, wy = (gy % cells + cells) % cells;
            // The jitter is looked up by the wrapped cell but added to the unwrapped one, so the
            // point in column -1 is the last column's point moved one square left. This is what
            // makes the pattern meet at the edges.
            const float px = static_cast<float>(gx) + hash(wx, wy, seed), py = static_cast<float>(gy) + hash(wy, wx, seed + 7);
            const float d = std::hypot(px - x, py - y);
            if (d < d1) {
                // The old nearest has to move into d2 before d1 is overwritten, or the second
                // distance is lost.
                d2 = d1;
                d1 = d;
                // Built from the wrapped cell, so a stone cut by the texture's edge has one id,
                // and one shade, on both sides.
                id = wy * cells + wx;
            } else if (d < d2) {
                d2 = d;
            }
        }
}

/// Boards running across: `rows` boards, each cut into lengths staggered
/// from row to row (`cuts` per row, 0 for none).
Texel boards(float u, float v, int rows, int cuts, Rgb light, Rgb dark, int seed) {
    const float y = v * static_cast<float>(rows);
    const int row = static_cast<int>(std::floor(y));
    const float fy = y - static_cast<float>(row);
    float x = u;
    int piece = 0;
    float fx = 0.5f;
    if (cuts > 0) {
        // Shifts each row by its own hashed amount. Over the whole width x still grows by exactly
        // cuts, so fx matches at both edges and the modulo below gives the split board the same
        // piece number.
        x = u * static_cast<float>(cuts) + hash(row, 0, seed) * static_cast<float>(cuts);
        piece = static_cast<int>(std::floor(x));
        fx = x - static_cast<float>(piece);
        piece %= cuts;
    }
    const float tone = hash(row, piece, seed + 1);
    // Grain: noise stretched along the board, with rings bent by a slower noise.
    const float bend = fbm(u, v, 4, 3, seed + 2);
    // Nine half waves of the sine per board, about four and a half rings. The tone term shifts the
    // phase so that neighbouring boards do not share a grain.
    const float grain = std::sin((v * static_cast<float>(rows) * 9 + bend * 3 + tone * 20) * kPi);
    // The quartered v stretches the noise down the picture, and the row term makes it jump from
    // board to board. Those jumps fall where the seam is darkest.
    const float fine = fbm(u, v * 0.25f + 0.1f * static_cast<float>(row), 32, 3, seed + 3);
    Rgb c = mix(dark, light, clamp01(0.5f + 0.25f * grain + 0.3f * fine + 0.4f * (tone - 0.5f)));
    // Dark seams between boards and at the cuts.
    const float seam = std::min(smooth(0.0f, 0.05f, fy), smooth(1.0f, 0.95f, fy)) *
                       (cuts > 0 ? std::min(smooth(0.0f, 0.012f * static_cast<float>(cuts), fx),
                                            smooth(1.0f, 1 - 0.012f * static_cast<float>(cuts), fx))
                                 : 1.0f);
    // seam is 0 in the groove and 1 on the board, so grooves keep 35% of the brightness.
    c = c * (0.35f + 0.65f * seam);
    return {c, 0.2f + 0.8f * seam - 0.05f * fine};
}

/// Rectangles in rows, each row shifted by half (`offset` 0.5) or not,
/// with joints of width `joint` (in texture units).
Texel blocks(float u, float v, int cols, int rows, float offset, float joint, Rgb a, Rgb b, Rgb mortar, int seed) {
    const float y = v * static_cast<float>(rows);
    const int row = static_cast<int>(std::floor(y));
    // Only odd rows are shifted. With a half offset the row count should be even, as the brick's 8
    // is, so that the last row and the first differ at the wrap like any other pair.
    const float x = u * static_cast<float>(cols) + (row % 2 ? offset : 0.0f);
    const int col = static_cast<int>(std::floor(x));
    const float fx = x - static_cast<float>(col), fy = y - static_cast<float>(row);
    // Turns the joint into cell units, so it is equally wide both ways: for the brick, 0.012
    // becomes 0.048 of a column and 0.096 of a row, both about 6 pixels at 512. Each block fades
    // over that width on each side.
    const float jx = joint * static_cast<float>(cols), jy = joint * static_cast<float>(rows);
    const float inside = std::min(std::min(smooth(0, jx, fx), smooth(1, 1 - jx, fx)),
                                  std::min(smooth(0, jy, fy), smooth(1, 1 - jy, fy)));
    // A shifted row reaches one column past the end; 4 % 4 = 0 gives that half brick the tone of
    // its other half at the left edge.
    const float tone = hash((col % cols + cols) % cols, row, seed);
    const float n = fbm(u, v, 16, 4, seed + 1);
    const Rgb face = mix(a, b, clamp01(tone * 0.8f + 0.25f * n + 0.1f));
    const Rgb joints = mortar * (0.9f + 0.1f * n);
    // The roughness is scaled by inside, so it fades out towards the joints.
    return {mix(joints, face, inside), 0.15f + 0.85f * inside + 0.05f * n * inside};
}

struct Picture {
    // Serves both as the output file's base name and as the name matched on the command line.
    const char* name;
    int width, height;
    bool normalMap;
    Recipe recipe;
};

std::vector<Picture> pictures() {
    return {
        {"wood_planks", 512, 512, true,
         [](float u, float v) { return boards(u, v, 4, 0, hex(0x9a6b42), hex(0x5a3a22), 11); }},
        {"floorboards", 512, 512, true,
         [](float u, float v) { return boards(u, v, 6, 2, hex(0x7a5030), hex(0x3e2616), 23); }},
        {"plaster", 512, 512, false,
         [](float u, float v) {
             const float blot = fbm(u, v, 2, 5, 31), fine = fbm(u, v, 64, 2, 32);
             return Texel{mix(hex(0xd8d0c0), hex(0xb8ae9c), clamp01(0.5f + 0.5f * blot + 0.15f * fine)),
                          0.5f + 0.1f * fine};
         }},
        {"wallpaper_striped", 512, 512, false,
         [](float u, float v) {
             // Eight whole repeats across, so the stripes meet at the edges. Within each, 0 to 0.6
             // is the wide band and 0.75 to 0.82 the thin line.
             const float s = std::fmod(u * 8, 1.0f);
             const bool wide = s < 0.6f, thin = s > 0.75f && s < 0.82f;
             Rgb c = wide ? hex(0x6b7f5a) : thin ? hex(0xc9b27a) : hex(0xd9cfb0);
             const float age = fbm(u, v, 4, 4, 41);
             c = c * (0.85f + 0.12f * age);
             return Texel{c, 0.5f};
         }},
        {"wallpaper_pattern", 512, 512, false,
         [](float u, float v) {
             // A lattice of diamonds with a dot in each, on a faded rose.
             const float x = std::fmod(u * 6, 1.0f) - 0.5f, y = std::fmod(v * 6, 1.0f) - 0.5f;
             // Points with equal |x| + |y| form a diamond around the cell's centre; the ring below
             // is the band within 0.03 of 0.38.
             const float diamond = std::abs(x) + std::abs(y);
             const float ring = std::abs(diamond - 0.38f) < 0.03f ? 1.0f : 0.0f;
             const float dot = std::hypot(x, y) < 0.08f ? 1.0f : 0.0f;
             Rgb c = mix(hex(0x8c5a5e), hex(0xd8c7a2), std::max(ring, dot));
             c = c * (0.85f + 0.12f * fbm(u, v, 4, 4, 51));
             return Texel{c, 0.5f};
         }},
        {"tiles", 512, 512, true,
         [](float u, float v) {
             return blocks(u, v, 4, 4, 0.0f, 0.008f, hex(0xe6e2d8), hex(0xc8d0d0), hex(0x7a7670), 61);
         }},
        {"concrete", 512, 512, false,
         [](float u, float v) {
             // The speck hashes the pixel's own column and row, so it changes from pixel to pixel;
             // above 0.97 darkens about 3% of them.
             const float n = fbm(u, v, 4, 6, 71), speck = hash(static_cast<int>(u * 512), static_cast<int>(v * 512), 72);
             Rgb c = mix(hex(0x8a8884), hex(0x6a6864), clamp01(0.5f + 0.5f * n));
             if (speck > 0.97f) c = c * 0.7f;
             return Texel{c, 0.5f + 0.2f * n};
         }},
        {"brick", 512, 512, true,
         [](float u, float v) {
             return blocks(u, v, 4, 8, 0.5f, 0.012f, hex(0x8e3b2a), hex(0x6a2a1e), hex(0xa8a090), 81);
         }},
        {"grass", 512, 512, false,
         [](float u, float v) {
             // Halving v makes the noise cells twice as tall as wide, about 4 by 8 pixels, which
             // reads as upright blades.
             const float patch = fbm(u, v, 4, 4, 91), blades = fbm(u, v * 0.5f, 128, 2, 92);
             return Texel{mix(hex(0x3c5a24), hex(0x6e8a34), clamp01(0.5f + 0.4f * patch + 0.35f * blades)), 0.5f};
         }},
        {"dirt", 512, 512, false,
         [](float u, float v) {
             float d1, d2;
             int id;
             cellular(u, v, 24, 101, d1, d2, id);
             const float n = fbm(u, v, 8, 5, 102);
             Rgb c = mix(hex(0x4a3424), hex(0x6e5038), clamp01(0.5f + 0.5f * n));
             // A pebble is a disc of 0.18 cell, just under 4 pixels, around a jittered point.
             // Hashing the id keeps about 40% of the points and decides for the whole disc at
             // once.
             if (d1 < 0.18f && hash(id, 1, 103) > 0.6f) c = mix(c, hex(0x857060), 0.6f);
             return Texel{c, 0.5f + 0.3f * n};
         }},
        {"gravel", 512, 512, true,
         [](float u, float v) {
             float d1, d2;
             int id;
             cellular(u, v, 32, 111, d1, d2, id);
             // d2 - d1 is 0 midway between two points and grows towards either one, so it draws
             // the dark gaps between stones. The height below also falls with d1, which rounds
             // each stone.
             const float edge = smooth(0.0f, 0.25f, d2 - d1);
             const float tone = hash(id, 2, 112);
             const Rgb stone = mix(hex(0x6c6a66), hex(0xa8a49c), tone) * (0.85f + 0.15f * fbm(u, v, 64, 2, 113));
             return Texel{mix(hex(0x302e2a), stone, edge), edge * (1 - 0.6f * d1)};
         }},
        {"metal_rust", 512, 512, false,
         [](float u, float v) {
             const float rust = fbm(u, v, 4, 6, 121), pits = fbm(u, v, 64, 2, 122);
             // Squeezing u to a tenth leaves about 13 noise cells across against 128 down, giving
             // long streaks across the metal.
             const Rgb metal = hex(0x5a5c60) * (0.9f + 0.1f * fbm(u * 0.1f, v, 128, 1, 123));
             const Rgb orange = mix(hex(0x7a3814), hex(0xb0602a), clamp01(0.5f + pits));
             return Texel{mix(metal, orange, smooth(-0.1f, 0.3f, rust)), 0.5f + 0.2f * pits};
         }},
        {"metal_painted", 512, 512, false,
         [](float u, float v) {
             const float chips = fbm(u, v, 8, 5, 131), wear = fbm(u, v, 2, 3, 132);
             Rgb c = hex(0x40604c) * (0.9f + 0.1f * wear);
             if (chips > 0.55f) c = hex(0x8a8c90) * (0.9f + 0.1f * chips);
             return Texel{c, chips > 0.55f ? 0.4f : 0.55f};
         }},
        {"fabric", 512, 512, false,
         [](float u, float v) {
             // A plain weave: warp and weft threads crossing over and under.
             const float x = u * 128, y = v * 128;
             // A checkerboard of 128 by 128 crossings, 4 pixels each; the even count lets the
             // weave repeat at the edges.
             const bool over = (static_cast<int>(x) + static_cast<int>(y)) % 2 == 0;
             // The sine is brightest along the thread's middle and falls to 0 at its sides. The
             // thread on top decides which axis is used.
             const float thread = over ? std::sin(std::fmod(y, 1.0f) * kPi) : std::sin(std::fmod(x, 1.0f) * kPi);
             const float n = fbm(u, v, 8, 3, 141);
             return Texel{hex(0x5a2e3a) * (0.65f + 0.3f * thread + 0.08f * n), 0.5f};
         }},
        {"sky_dusk", 1024, 512, false,
         [](float u, float v) {
             // Elevation from +90 (top row) to -90 degrees; the sun low in the west.
             const float elev = (0.5f - v) * kPi;
             const float az = (u - 0.5f) * 2 * kPi;
             const float up = std::sin(elev);
             Rgb c = up > 0 ? mix(hex(0xe89858), hex(0x3a3a6a), std::pow(clamp01(up * 1.6f), 0.6f))
                            : mix(hex(0x4a3a40), hex(0x141018), clamp01(-up * 4));
             if (up > 0) c = mix(c, hex(0x141838), smooth(0.5f, 1.0f, up));
             // The angle between the view direction and the sun, from the dot product of two unit
             // vectors. The sun stands at azimuth 1.2 and elevation 0.2 radians, near column 707
             // and row 223. The clamp stops rounding from pushing the product past 1, where acos
             // gives NaN.
             const float toSun = std::acos(std::clamp(std::cos(elev) * std::cos(az - 1.2f) * std::cos(0.2f) +
                                                          std::sin(elev) * std::sin(0.2f),
                                                      -1.0f, 1.0f));
             // The glow falls to about a third every 1/6 radian, with a disc of 0.03 radian on
             // top. The sum can pass 1; byte() clamps it when the pixel is stored.
             c = c + hex(0xffb060) * (0.8f * std::exp(-toSun * 6)) + hex(0xfff0c0) * (toSun < 0.03f ? 1.0f : 0.0f);
             if (up > 0.02f) {
                 // Long, thin clouds lit from below.
                 const float cl = fbm(u, v * 4, 8, 5, 151);
                 // The middle factor is 0 at up = 0.02, the same limit as the test above, so the
                 // clouds begin without a hard line. The last one clears them by up = 0.8.
                 const float amount = smooth(0.1f, 0.5f, cl) * smooth(0.02f, 0.15f, up) * (1 - smooth(0.4f, 0.8f, up));
                 c = mix(c, mix(hex(0x5a3a4a), hex(0xd07850), std::exp(-toSun * 2)), amount * 0.8f);
             }
             return Texel{c, 0.5f};
         }},
        {"sky_night", 1024, 512, false,
         [](float u, float v) {
             const float elev = (0.5f - v) * kPi;
             const float up = std::sin(elev);
             Rgb c = up > 0 ? mix(hex(0x101828), hex(0x04060c), clamp01(up * 2)) : hex(0x040406);
             const int sx = static_cast<int>(u * 1024), sy = static_cast<int>(v * 512);
             const float star = hash(sx, sy, 161);
             // About one pixel in 400 passes the threshold. Swapping the hash arguments gives a
             // brightness unrelated to the star test.
             if (up > 0.05f && star > 0.9975f) c = c + hex(0xc0c8e0) * (0.4f + 0.6f * hash(sy, sx, 162));
             // The moon, a cold disc with a faint halo.
             const float dm = std::hypot((u - 0.3f) * 2 * kPi * std::cos(elev), elev - 0.6f);
             c = c + hex(0x8090b0) * (0.25f * std::exp(-dm * 8));
             // Replaces the colour instead of adding to it, so no star or halo shows through the
             // disc.
             if (dm < 0.045f) c = mix(hex(0xd8dce8), hex(0xa8acb8), clamp01(0.5f + fbm(u * 8, v * 8, 8, 2, 163)));
             return Texel{c, 0.5f};
         }},
    };
}

bool writePng(const fs::path& path, int w, int h, const std::vector<uint8_t>& rgba) {
    // Written under a temporary name and moved into place, so a build running
    // beside this one never reads half a file.
    const fs::path tmp = path.string() + ".tmp";
    // libpng's simplified API requires the struct zeroed and its version set before use.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, tmp.string().c_str(), 0, rgba.data(), w * 4, nullptr)) {
        png_image_free(&image);
        return false;
    }
    std::error_code ec;
    // The temporary file sits in the same folder, so this is a rename and not a copy. The
    // error_code form reports failure through the return value instead of throwing.
    fs::rename(tmp, path, ec);
    return !ec;
}

// Clamping first keeps the cast from wrapping, and rounding sends 0.5 to 128 (127.5 rounded up).
uint8_t byte(float x) { return static_cast<uint8_t>(std::lround(clamp01(x) * 255)); }

}  // namespace

// Exits with 2 for a missing folder argument, 1 at the first picture that cannot be written, and 0
// otherwise. Pictures written before a failure stay in place.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dusk_texgen FOLDER [NAME...]\n");
        return 2;
    }
    const fs::path out(argv[1]);
    std::vector<std::string> only(argv + 2, argv + argc);
    std::error_code ec;
    // The error is not checked here; a folder that could not be made shows up as a failed write
    // below.
    fs::create_directories(out, ec);
    for (const Picture& p : pictures()) {
        if (!only.empty() && std::find(only.begin(), only.end(), p.name) == only.end()) continue;
        const size_t n = static_cast<size_t>(p.width) * p.height;
        std::vector<uint8_t> rgba(n * 4);
        std::vector<float> height(n);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Samples at pixel centres, so u and v stay strictly inside 0..1 and the recipes'
                // floor calls do not land on the far edge. At 512 wide the first u is 0.5 / 512.
                const Texel t = p.recipe((static_cast<float>(x) + 0.5f) / static_cast<float>(p.width),
                                         (static_cast<float>(y) + 0.5f) / static_cast<float>(p.height));
                const size_t i = static_cast<size_t>(y) * p.width + x;
                rgba[i * 4] = byte(t.c.r);
                rgba[i * 4 + 1] = byte(t.c.g);
                rgba[i * 4 + 2] = byte(t.c.b);
                // The normal map pass reuses this buffer and leaves alpha alone, so both files
                // come out opaque.
                rgba[i * 4 + 3] = 255;
                height[i] = t.h;
            }
        const fs::path file = out / (std::string(p.name) + ".png");
        if (!writePng(file, p.width, p.height, rgba)) {
            std::fprintf(stderr, "dusk_texgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        if (!p.normalMap) continue;
        // Slopes of the height across and up the picture (rows run down),
        // wrapping at the edges like the texture itself.
        const float depth = 6.0f;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Callers step at most one pixel outside, so adding the size once is enough to
                // keep the modulo's operand from being negative.
                auto hAt = [&](int xx, int yy) {
                    xx = (xx + p.width) % p.width, yy = (yy + p.height) % p.height;
                    return height[static_cast<size_t>(yy) * p.width + xx];
                };
                const float dx = (hAt(x + 1, y) - hAt(x - 1, y)) * depth;
                // Rows run down, so y - 1 is the pixel above, and a positive value means the
                // surface rises towards the top.
                const float dUp = (hAt(x, y - 1) - hAt(x, y + 1)) * depth;
                const float len = std::sqrt(dx * dx + dUp * dUp + 1);
                const size_t i = static_cast<size_t>(y) * p.width + x;
                // Stores the unit normal (-dx, -dUp, 1) / len, moved from -1..1 to 0..1. Flat
                // ground gives 128, 128, 255; a dx of 1 alone gives len 1.414 and 37, 128, 218.
                // The colours overwritten here are already on disk.
                rgba[i * 4] = byte(0.5f - 0.5f * dx / len);
                rgba[i * 4 + 1] = byte(0.5f - 0.5f * dUp / len);
                rgba[i * 4 + 2] = byte(0.5f + 0.5f / len);
            }
        const fs::path nfile = out / (std::string(p.name) + "_n.png");
        if (!writePng(nfile, p.width, p.height, rgba)) {
            std::fprintf(stderr, "dusk_texgen: cannot write %s\n", nfile.string().c_str());
            return 1;
        }
    }
    return 0;
}
