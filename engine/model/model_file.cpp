/*
 * Turns a glTF or GLB file into one flat list of triangle primitives, with node transforms already
 * applied to the positions, and keeps finished models in a process-wide cache. A load looks in the
 * cache first; on a miss it reads the bytes, lets tinygltf parse them through guarded file
 * callbacks, then walks the scene's nodes and appends their meshes to a single ModelData. Accessor
 * data is bounds-checked before it is copied. Helpers report trouble by returning false or null
 * with a message in a shared error string, and the first such failure abandons the whole model.
 * The cache map is shared between threads, so its mutex must be held around every use of it.
 */
#include "engine/model/model_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

namespace dusk::engine {

namespace fs = std::filesystem;

namespace {

// Far above any model the game ships; a bigger file is not read at all.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

/// Whether `file` (followed through links) lies inside `root`.
bool inside(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    // Both paths are resolved through symbolic links before comparing, so a link within the root
    // that points elsewhere counts as outside. The weak form also accepts a path whose last parts
    // do not exist.
    const fs::path real = fs::weakly_canonical(file, ec);
    // A path that cannot be resolved counts as outside, so an error leads to refusal.
    if (ec) return false;
    const fs::path top = fs::weakly_canonical(root, ec);
    if (ec) return false;
    // Compares whole path components, not characters: with root /data/game, the file
    // /data/game2/a.bin fails at "game2", although a plain string prefix test would accept it. The
    // root itself counts as inside.
    auto r = top.begin();
    for (auto p = real.begin(); r != top.end(); ++p, ++r)
        if (p == real.end() || *p != *r) return false;
    return true;
}

// Replaces `out` with the file's bytes. Gives false for anything but a regular file, for one over
// the size limit, and on a read error; an empty file succeeds with an empty vector.
bool readAll(const fs::path& file, std::vector<unsigned char>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const std::uintmax_t size = fs::file_size(file, ec);
    // The size is tested before the file is opened, so an oversized file costs no memory.
    if (ec || size > kMaxFileBytes) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is the normal way out of the copy; only a real stream error
    // sets bad().
    return !in.bad();
}

// A .gltf's buffers are read only from inside the content folder.
struct FsGuard {
    // Reaches the callbacks as their untyped `user` pointer, so the object has to outlive the
    // parse that uses it.
    fs::path content;
};
// Reports a file outside the content folder as missing, the same answer as for one that does not
// exist.
bool guardedExists(const std::string& abs, void* user) {
    std::error_code ec;
    return inside(static_cast<FsGuard*>(user)->content, abs) && fs::is_regular_file(abs, ec);
}
// Hands paths back exactly as written, so nothing like ~ or an environment variable in a file's
// URI is expanded.
std::string noExpansion(const std::string& path, void*) { return path; }
// Repeats the folder test instead of relying on an earlier guardedExists call. Messages are
// appended to `err`, which may be null, and end in a newline that firstLine later cuts at.
bool guardedRead(std::vector<unsigned char>* out, std::string* err, const std::string& abs, void* user) {
    if (!inside(static_cast<FsGuard*>(user)->content, abs)) {
        if (err) *err += "\"" + abs + "\" lies outside the content folder\n";
        return false;
    }
    if (!readAll(abs, *out)) {
        if (err) *err += "cannot read \"" + abs + "\"\n";
        return false;
    }
    return true;
}
// The callback set has a slot for writing; this one fills it and refuses.
bool noWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written here\n";
    return false;
}
// Packed pictures are kept undecoded (see tinygltf_impl.cpp).
bool keepImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning success lets parsing go on without any pixels; readMaterial later needs only the
    // image's URI.
    return true;
}

/// tinygltf's first error line, without its trailing newline.
std::string firstLine(const std::string& s) {
    const size_t end = s.find('\n');
    // With no newline, `end` is npos and substr returns the whole string.
    return s.substr(0, end);
}

// A 4x4 transform in double precision; the element at row r, column c is m[c * 4 + r], so the
// translation sits in m[12] to m[14].
struct Mat {
    double m[16];  // column-major, as glTF writes them
    static Mat identity() {
        Mat r{};
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    // The right-hand matrix acts first: in a * b, a point goes through b and then through a.
    Mat operator*(const Mat& b) const {
        Mat r{};
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                double s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

// The node's transform relative to its parent. A full 16-element matrix wins outright; otherwise
// translation, rotation and scale are combined, and any of them that is absent leaves its identity
// in place.
Mat nodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat r{};
        std::copy(n.matrix.begin(), n.matrix.end(), r.m);
        return r;
    }
    Mat t = Mat::identity(), rot = Mat::identity(), s = Mat::identity();
    if (n.translation.size() == 3) t.m[12] = n.translation[0], t.m[13] = n.translation[1], t.m[14] = n.translation[2];
    if (n.rotation.size() == 4) {
        // glTF stores quaternions as x, y, z, w. The formulas below give a pure rotation only for
        // a unit quaternion, and the length is not adjusted here.
        const double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
        rot.m[0] = 1 - 2 * (y * y + z * z), rot.m[1] = 2 * (x * y + z * w), rot.m[2] = 2 * (x * z - y * w);
        rot.m[4] = 2 * (x * y - z * w), rot.m[5] = 1 - 2 * (x * x + z * z), rot.m[6] = 2 * (y * z + x * w);
        rot.m[8] = 2 * (x * z + y * w), rot.m[9] = 2 * (y * z - x * w), rot.m[10] = 1 - 2 * (x * x + y * y);
    }
    if (n.scale.size() == 3) s.m[0] = n.scale[0], s.m[5] = n.scale[1], s.m[10] = n.scale[2];
    // Scale is applied first, then rotation, then translation, the order glTF lays down. Another
    // order would scale or rotate the offset as well.
    return t * rot * s;
}

/// The first of accessor `index`'s elements of `elem` bytes, `stride` apart;
/// null (with `error` said) unless every one lies inside its view and the
/// view inside its buffer (checked so that no sum can wrap).
const unsigned char* elements(const tinygltf::Model& g, int index, size_t elem, size_t& stride, std::string& error) {
    // Callers must have checked `index` against the accessor list already; only the view and
    // buffer indices are checked here.
    const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size()) {
        error = "accessor " + std::to_string(index) + " names a buffer view it does not have";
        return nullptr;
    }
    const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g.buffers.size()) {
        error = "a buffer view names a buffer it does not have";
        return nullptr;
    }
    const std::vector<unsigned char>& data = g.buffers[static_cast<size_t>(v.buffer)].data;
    // A stride of zero in the file means the elements are tightly packed, so it becomes the
    // element size.
    stride = v.byteStride ? v.byteStride : elem;
    const size_t size = data.size();
    // Each subtraction runs only after the comparison to its left has shown it cannot go below
    // zero, so the order of these terms matters. Requiring stride >= elem also keeps the division
    // below away from zero.
    bool ok = v.byteOffset <= size && v.byteLength <= size - v.byteOffset && stride >= elem &&
              a.byteOffset <= v.byteLength && elem <= v.byteLength - a.byteOffset;
    // The last element needs only its own bytes, not a full stride. With a 44-byte view, offset 0,
    // 12-byte elements and stride 16, (44 - 0 - 12) / 16 = 2, so up to 3 elements fit, starting at
    // 0, 16 and 32 and ending at 44. The count test keeps count - 1 from wrapping when count is 0.
    if (ok && a.count > 0) ok = a.count - 1 <= (v.byteLength - a.byteOffset - elem) / stride;
    if (!ok) {
        error = "accessor " + std::to_string(index) + " reaches past its buffer";
        return nullptr;
    }
    return data.data() + v.byteOffset + a.byteOffset;
}

/// Reads an accessor's elements as floats (`want` components each), checking
/// that every byte it names lies inside its buffer.
bool readFloats(const tinygltf::Model& g, int index, int want, std::vector<float>& out, std::string& error) {
    if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) {
        error = "names an accessor it does not have";
        return false;
    }
    const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
    // The component count must match exactly: a VEC4 is refused where 3 components are wanted, not
    // cut short.
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != want) {
        error = "accessor " + std::to_string(index) + " has the wrong type";
        return false;
    }
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Only the unsigned normalised forms are taken; they map onto 0 to 1, so a byte of 51 reads as
    // 0.2.
    const bool isNorm = a.normalized && (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                         a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (csize <= 0 || (!isFloat && !isNorm)) {
        error = "accessor " + std::to_string(index) + " holds neither floats nor normalised integers";
        return false;
    }
    if (a.sparse.isSparse) {
        // Read as if dense, it would draw the wrong shape without a word.
        error = "accessor " + std::to_string(index) + " is sparse, which is not read";
        return false;
    }
    out.assign(a.count * static_cast<size_t>(want), 0.0f);
    if (a.bufferView < 0) return true;  // all zeros, as glTF reads an accessor without a view
    size_t stride = 0;
    const unsigned char* first = elements(g, index, static_cast<size_t>(csize) * static_cast<size_t>(want), stride, error);
    if (!first) return false;
    for (size_t i = 0; i < a.count; ++i) {
        // `p` may sit at any byte offset, so wider values are fetched with memcpy, which has no
        // alignment requirement.
        const unsigned char* p = first + i * stride;
        for (int k = 0; k < want; ++k) {
            float f = 0;
            if (isFloat) {
                std::memcpy(&f, p + k * 4, 4);
            } else if (csize == 1) {
                f = static_cast<float>(p[k]) / 255.0f;
            } else {
                uint16_t s = 0;
                std::memcpy(&s, p + k * 2, 2);
                f = static_cast<float>(s) / 65535.0f;
            }
            // NaN and infinity in the file become 0, so one bad number does not spread into the
            // normals or the bounds.
            out[i * static_cast<size_t>(want) + static_cast<size_t>(k)] = std::isfinite(f) ? f : 0.0f;
        }
    }
    return true;
}

// Reads an index accessor into 32-bit values, widening 8- and 16-bit ones. On success every index
// is below `vertexCount`; on failure `out` may be partly filled.
bool readIndices(const tinygltf::Model& g, int index, size_t vertexCount, std::vector<uint32_t>& out,
                 std::string& error) {
    if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) {
        error = "names an accessor it does not have";
        return false;
    }
    const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const bool ok = a.type == TINYGLTF_TYPE_SCALAR && (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                                       a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                                                       a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    if (!ok) {
        error = "accessor " + std::to_string(index) + " is not a list of indices";
        return false;
    }
    size_t stride = 0;
    const unsigned char* first = elements(g, index, static_cast<size_t>(csize), stride, error);
    if (!first) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = first + i * stride;
        uint32_t x = 0;
        if (csize == 1) x = p[0];
        else if (csize == 2) {
            uint16_t s = 0;
            std::memcpy(&s, p, 2);
            x = s;
        } else std::memcpy(&x, p, 4);
        // addMesh uses these values to index its vertex array with no further check, so this test
        // is what keeps those accesses in range.
        if (x >= vertexCount) {
            error = "accessor " + std::to_string(index) + " names a vertex the primitive does not have";
            return false;
        }
        out[i] = x;
    }
    return true;
}

// Overlays the file's factors on `fallback`. Fewer than three numbers leave it untouched, and
// three numbers keep its alpha.
Color colorOf(const std::vector<double>& f, Color fallback) {
    if (f.size() >= 3) {
        fallback.r = static_cast<float>(f[0]);
        fallback.g = static_cast<float>(f[1]);
        fallback.b = static_cast<float>(f[2]);
        if (f.size() >= 4) fallback.a = static_cast<float>(f[3]);
    }
    return fallback;
}

/// The material of one primitive; its texture as a content-relative path.
bool readMaterial(const tinygltf::Model& g, int index, const fs::path& content, const fs::path& file,
                  ModelMaterial& out, std::string& error) {
    if (index < 0) return true;  // glTF's default material: white
    if (static_cast<size_t>(index) >= g.materials.size()) {
        error = "names a material it does not have";
        return false;
    }
    const tinygltf::Material& m = g.materials[static_cast<size_t>(index)];
    out.name = m.name;
    out.color = colorOf(m.pbrMetallicRoughness.baseColorFactor, Color{});
    out.emissive = colorOf(m.emissiveFactor, Color{0, 0, 0, 1});
    // A fourth emissive number would have replaced the alpha, so it is set back to 1.
    out.emissive.a = 1;
    const tinygltf::TextureInfo& t = m.pbrMetallicRoughness.baseColorTexture;
    if (t.index < 0) return true;
    if (static_cast<size_t>(t.index) >= g.textures.size()) {
        error = "names a texture it does not have";
        return false;
    }
    const int source = g.textures[static_cast<size_t>(t.index)].source;
    // A texture without a usable image is not an error; the primitive keeps its plain colour.
    if (source < 0 || static_cast<size_t>(source) >= g.images.size()) return true;
    const std::string& uri = g.images[static_cast<size_t>(source)].uri;
    if (uri.empty() || uri.rfind("data:", 0) == 0) return true;  // packed inside: not drawn
    // URIs are relative to the model file. For content /c and file /c/models/a.gltf, the URI
    // ../tex/b.png gives /c/tex/b.png here, and `rel` becomes tex/b.png.
    const fs::path where = (file.parent_path() / uri).lexically_normal();
    const fs::path rel = where.lexically_relative(content.lexically_normal());
    // The lexical tests catch a path that climbs out with "..", and inside() catches one that
    // leaves through a link. Unlike a missing image, this fails the whole model.
    if (rel.empty() || *rel.begin() == ".." || !inside(content, where)) {
        error = "texture \"" + uri + "\" lies outside the content folder";
        return false;
    }
    out.texture = rel.generic_string();
    auto ext = t.extensions.find("KHR_texture_transform");
    if (ext != t.extensions.end() && ext->second.Has("scale")) {
        const tinygltf::Value& s = ext->second.Get("scale");
        // The tile size is the reciprocal of the first scale component: a scale of 4 gives 0.25.
        // The other component is not looked at, and a zero, negative or non-numeric scale leaves
        // `tile` at its default, which also avoids dividing by zero.
        if (s.IsArray() && s.ArrayLen() >= 1 && s.Get(0).IsNumber() && s.Get(0).GetNumberAsDouble() > 0)
            out.tile = static_cast<float>(1.0 / s.Get(0).GetNumberAsDouble());
    }
    return true;
}

/// Appends mesh `meshIndex`'s triangle primitives, moved by `world`.
bool addMesh(const tinygltf::Model& g, int meshIndex, const Mat& world, const fs::path& content, const fs::path& file,
             ModelData& out, std::string& error) {
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= g.meshes.size()) {
        error = "a node names a mesh the file does not have";
        return false;
    }
    // Normals go through the inverse transpose of the upper 3x3.
    const double* m = world.m;
    const double c00 = m[5] * m[10] - m[9] * m[6], c01 = m[8] * m[6] - m[4] * m[10], c02 = m[4] * m[9] - m[8] * m[5];
    const double c10 = m[9] * m[2] - m[1] * m[10], c11 = m[0] * m[10] - m[8] * m[2], c12 = m[8] * m[1] - m[0] * m[9];
    const double c20 = m[1] * m[6] - m[5] * m[2], c21 = m[4] * m[2] - m[0] * m[6], c22 = m[0] * m[5] - m[4] * m[1];
    for (const tinygltf::Primitive& p : g.meshes[static_cast<size_t>(meshIndex)].primitives) {
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) continue;  // points and lines are not drawn
        auto pos = p.attributes.find("POSITION");
        // A primitive without positions is skipped and does not fail the model.
        if (pos == p.attributes.end()) continue;
        std::vector<float> xyz, nrm, uv;
        if (!readFloats(g, pos->second, 3, xyz, error)) return false;
        // The position count decides the vertex count; normals, texture coordinates and indices
        // are all held against it.
        const size_t n = xyz.size() / 3;
        if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
            if (!readFloats(g, it->second, 3, nrm, error)) return false;
            // Normals that do not match the positions one for one are dropped, which sends the
            // primitive down the computed-normals path below. Mismatched texture coordinates are
            // dropped likewise and read as 0.
            if (nrm.size() != xyz.size()) nrm.clear();
        }
        if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
            if (!readFloats(g, it->second, 2, uv, error)) return false;
            if (uv.size() != n * 2) uv.clear();
        }
        ModelPrimitive prim;
        if (p.indices >= 0) {
            if (!readIndices(g, p.indices, n, prim.indices, error)) return false;
        } else {
            prim.indices.resize(n);
            // Without an index list, the vertices are taken in file order, three to a triangle.
            for (size_t i = 0; i < n; ++i) prim.indices[i] = static_cast<uint32_t>(i);
        }
        // Integer division drops an incomplete last triangle: 8 indices become 6, and 2 become
        // none, so the primitive is skipped.
        prim.indices.resize(prim.indices.size() / 3 * 3);
        if (prim.indices.empty()) continue;
        // Runs after the empty check, so a bad material on a primitive with nothing to draw does
        // no harm.
        if (!readMaterial(g, p.material, content, file, prim.material, error)) return false;
        prim.vertices.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // Positions are multiplied in double precision and narrowed to float only once the
            // translation has been added.
            const double x = xyz[i * 3], y = xyz[i * 3 + 1], z = xyz[i * 3 + 2];
            ModelVertex& v = prim.vertices[i];
            v.px = static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]);
            v.py = static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]);
            v.pz = static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]);
            // Must start at zero, since the computed-normals path adds to these fields.
            v.nx = v.ny = v.nz = 0;
            v.u = uv.empty() ? 0 : uv[i * 2];
            // V changes sign: 0.25 in the file is stored as -0.25. That is one whole tile away
            // from 0.75, so a repeating texture samples the same spot for either.
            v.v = uv.empty() ? 0 : -uv[i * 2 + 1];
        }
        if (nrm.empty()) {
            // No normals in the file: each vertex takes the faces around it.
            for (size_t t = 0; t + 2 < prim.indices.size(); t += 3) {
                ModelVertex& a = prim.vertices[prim.indices[t]];
                ModelVertex& b = prim.vertices[prim.indices[t + 1]];
                ModelVertex& c = prim.vertices[prim.indices[t + 2]];
                const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
                const float wx = c.px - a.px, wy = c.py - a.py, wz = c.pz - a.pz;
                // The cross product is left unnormalised. Its length is twice the triangle's area,
                // so larger faces weigh more in a shared vertex's normal. It uses the moved
                // positions, so no further transform is needed.
                const float fx = uy * wz - uz * wy, fy = uz * wx - ux * wz, fz = ux * wy - uy * wx;
                for (ModelVertex* v : {&a, &b, &c}) v->nx += fx, v->ny += fy, v->nz += fz;
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                const double x = nrm[i * 3], y = nrm[i * 3 + 1], z = nrm[i * 3 + 2];
                ModelVertex& v = prim.vertices[i];
                v.nx = static_cast<float>(c00 * x + c01 * y + c02 * z);
                v.ny = static_cast<float>(c10 * x + c11 * y + c12 * z);
                v.nz = static_cast<float>(c20 * x + c21 * y + c22 * z);
            }
        }
        for (ModelVertex& v : prim.vertices) {
            const float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
            // Degenerate triangles, or vertices no triangle uses, can leave a normal of almost no
            // length. Dividing by that would give garbage, so such a vertex points straight up; a
            // NaN length fails the comparison and ends the same way.
            if (len > 1e-12f) v.nx /= len, v.ny /= len, v.nz /= len;
            else v.nx = 0, v.ny = 1, v.nz = 0;
        }
        out.primitives.push_back(std::move(prim));
    }
    return true;
}

// Adds a node's mesh and then its children, depth first, passing the accumulated transform down. A
// node listed under two parents is added once for each. After a failure `out` may hold some
// primitives, and readModel then discards it.
bool addNode(const tinygltf::Model& g, int node, const Mat& parent, int depth, const fs::path& content,
             const fs::path& file, ModelData& out, std::string& error) {
    // The depth limit ends the recursion when child lists form a loop: the root is depth 0, depth
    // 64 is still accepted and depth 65 fails.
    if (node < 0 || static_cast<size_t>(node) >= g.nodes.size() || depth > 64) {
        error = "its node tree is broken";
        return false;
    }
    const tinygltf::Node& n = g.nodes[static_cast<size_t>(node)];
    const Mat world = parent * nodeMatrix(n);
    if (n.mesh >= 0 && !addMesh(g, n.mesh, world, content, file, out, error)) return false;
    for (int c : n.children)
        if (!addNode(g, c, world, depth + 1, content, file, out, error)) return false;
    return true;
}

// Does the uncached load. The result carries either a model or an error phrase that does not name
// the file.
ModelLoad readModel(const fs::path& content, const fs::path& file) {
    ModelLoad r;
    std::vector<unsigned char> bytes;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        r.error = "no such file";
        return r;
    }
    if (!readAll(file, bytes)) {
        r.error = "cannot be read";
        return r;
    }
    tinygltf::Model g;
    tinygltf::TinyGLTF reader;
    FsGuard guard{content};
    // The callbacks must be installed before parsing, because buffers in separate files are
    // fetched during the load. `guard` is a local that lives until this function returns, which
    // covers that use.
    reader.SetFsCallbacks({&guardedExists, &noExpansion, &guardedRead, &noWrite, &guard});
    reader.SetImageLoader(&keepImage, nullptr);
    std::string err, warn;
    const std::string base = file.parent_path().string();
    // The format is decided by the four magic bytes that open a binary glTF, not by the file
    // extension. The size test keeps memcmp within a very short file.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    // The narrowing loses nothing, as readAll refuses files above 64 MiB.
    const auto length = static_cast<unsigned int>(bytes.size());
    const bool ok = binary ? reader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), length, base)
                           : reader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                        length, base);
    if (!ok) {
        r.error = "not a glTF file" + (err.empty() ? std::string() : ": " + firstLine(err));
        return r;
    }
    if (g.meshes.empty()) {
        r.error = "has no meshes";
        return r;
    }
    auto data = std::make_shared<ModelData>();
    std::string error;
    bool fine = true;
    // A file may define meshes but no scene; then each mesh is added once, untransformed, and
    // nodes are ignored.
    if (g.scenes.empty()) {
        for (size_t i = 0; i < g.meshes.size() && fine; ++i)
            fine = addMesh(g, static_cast<int>(i), Mat::identity(), content, file, *data, error);
    } else {
        // A missing or out-of-range default scene falls back to the first; the list is not empty
        // in this branch.
        const size_t s = g.defaultScene >= 0 && static_cast<size_t>(g.defaultScene) < g.scenes.size()
                             ? static_cast<size_t>(g.defaultScene)
                             : 0;
        for (int node : g.scenes[s].nodes)
            if (!(fine = addNode(g, node, Mat::identity(), 0, content, file, *data, error))) break;
    }
    if (!fine) {
        r.error = "is damaged: " + error;
        return r;
    }
    // Reached when, for example, the meshes hold only points or lines, or the chosen scene uses no
    // mesh.
    if (data->primitives.empty()) {
        r.error = "has no triangles to draw";
        return r;
    }
    // The box starts inside out, so the first vertex sets both corners. There is at least one
    // vertex: a stored primitive has indices, and each is below its vertex count. Vertices that no
    // triangle uses widen the box too.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const ModelPrimitive& p : data->primitives)
        for (const ModelVertex& v : p.vertices) {
            lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
            hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
        }
    data->boundsMin = lo;
    data->boundsMax = hi;
    r.model = std::move(data);
    return r;
}

// Guards the map returned by cache(), which does no locking itself; callers take this lock first.
std::mutex cacheLock;
std::map<std::string, std::shared_ptr<const ModelData>>& cache() {
    static std::map<std::string, std::shared_ptr<const ModelData>> models;
    return models;
}

}  // namespace

// Returns the cached model when there is one, otherwise reads the file. Later changes on disk go
// unnoticed until clearModelCache runs.
ModelLoad loadModel(const fs::path& content, const fs::path& file) {
    std::error_code ec;
    // Normalising lets different spellings share an entry, such as models/../a.glb and a.glb.
    // Links are not resolved here, so a link and its target are cached separately.
    const std::string key = fs::absolute(file, ec).lexically_normal().string();
    {
        std::lock_guard<std::mutex> hold(cacheLock);
        auto it = cache().find(key);
        if (it != cache().end()) return {it->second, {}};
    }
    // The lock is not held while reading, so a slow load does not block other threads. Two threads
    // that miss together may both read the file; the later one replaces the entry, and each still
    // returns a complete model.
    ModelLoad r = readModel(content, file);
    // Failures are not remembered, so the next call tries the file again.
    if (r.model) {
        std::lock_guard<std::mutex> hold(cacheLock);
        cache()[key] = r.model;
    }
    return r;
}

// Drops only the cache's own references; a model still held through a shared pointer elsewhere
// stays alive until its last holder lets go.
void clearModelCache() {
    std::lock_guard<std::mutex> hold(cacheLock);
    cache().clear();
}

}  // namespace dusk::engine
