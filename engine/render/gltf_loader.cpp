/*
 * Turns a glTF or .glb file either into one mesh with the whole scene baked into it, or into a
 * template: a tree of objects with a mesh for each node that has one. Both ways go through
 * ParseModel, which checks the file's structure and sizes first, then lets tinygltf read it with
 * file access confined to the asset's folder. Baker gathers the geometry for both; TemplateBuilder
 * adds the object entries, whose meshes are matched up afterwards by their order in the walk.
 * Failures travel as text in `error` beside a null or false result, with the first reason kept. A
 * static initialiser at the end registers the loaders.
 */
#include "engine/render/gltf_loader.h"

#include <nlohmann/json.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_JSON
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "engine/math/matrix.h"
#include "engine/platform/data_file.h"
#include "engine/render/renderer.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Images are separate assets: embedded ones are skipped rather than decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Success has to be claimed here: tinygltf fails the whole load when its image loader returns
    // false.
    return true;
}

// A URI may name a file beside the asset and nothing else: no folder part, nothing absolute, no "..".
bool PlainFileName(const std::string& name) {
    // Backslashes count as separators on every platform. A NUL is refused because the system would
    // end the path there and open a different name from the one checked.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// What the file may read besides itself. tinygltf hands the callbacks "<folder>/<uri>" (and "./<uri>" as a
// second guess, which is refused: that would be the working folder).
struct Sandbox {
    // It must be canonical, since Resolve compares it with the parent of a canonical file path.
    fs::path folder;      // canonical
    // ParseModel reports this in preference to the library's own message.
    std::string refused;  // why the first refused URI was refused

    // The sibling file `joined` names, or empty (with `refused` set) when it may not be read.
    fs::path Resolve(const std::string& joined) {
        // Cuts the folder off again to get back the bare URI. A path that does not begin with the
        // folder is turned down without setting `refused`, so the library's second guess does not
        // turn a merely missing file into a refusal.
        const std::string prefix = folder.string() + "/";
        if (joined.compare(0, prefix.size(), prefix) != 0) return {};
        const std::string uri = joined.substr(prefix.size());
        auto refuse = [&](const std::string& why) {
            if (refused.empty()) refused = "uri \"" + uri + "\": " + why;
            return fs::path();
        };
        if (!PlainFileName(uri)) return refuse("only data embedded in the file or files beside it are read");
        std::error_code ec;
        // canonical follows symbolic links, so the parent test below sees where the file really
        // lies: in folder /a, a link x.bin to /b/x.bin resolves to parent /b and is refused.
        const fs::path file = fs::canonical(folder / uri, ec);
        if (ec) return {};  // missing: tinygltf reports it by its URI
        if (file.parent_path() != folder) return refuse("links out of the asset's folder");
        // Directories, pipes and devices end here; a pipe, for one, could block the read.
        if (!fs::is_regular_file(file, ec)) return refuse("not a regular file");
        return file;
    }
};

bool SandboxFileExists(const std::string& joined, void* sandbox) {
    // Uses the same check as the read, so a forbidden URI is recorded even if the library stops
    // after asking whether the file exists.
    return !static_cast<Sandbox*>(sandbox)->Resolve(joined).empty();
}

// Leaves the path as it is, with no expansion of "~" or variables, so that Resolve still finds its
// folder prefix.
std::string KeepPath(const std::string& path, void*) {
    return path;
}

bool SandboxReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& joined,
                     void* sandbox) {
    auto* box = static_cast<Sandbox*>(sandbox);
    const fs::path file = box->Resolve(joined);
    if (file.empty()) return false;
    // A sibling file is held to the same size limit as the main one.
    DataFileRead read = ReadDataFile(file, DataFileLimit::kMesh);
    if (!read) {
        // Kept as the refusal too, so that the final message names the URI and the cause.
        if (box->refused.empty())
            box->refused = "uri \"" + file.filename().string() + "\": the file " + read.error;
        if (err) *err += read.error;
        return false;
    }
    out->assign(read.bytes.begin(), read.bytes.end());
    return true;
}

bool SandboxWriteFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not supported";
    return false;
}

// tinygltf's messages are lines that may quote the folder; the asset's own path is the caller's to add.
std::string CleanMessage(std::string text, const fs::path& folder) {
    // Strips the folder wherever it occurs and joins the lines: "a\nb\n" becomes "a;b".
    const std::string prefix = folder.string() + "/";
    for (size_t at; !prefix.empty() && (at = text.find(prefix)) != std::string::npos;)
        text.erase(at, prefix.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ';';
    return text;
}

// `count` elements of `size` bytes, `stride` apart from `start`, lie inside `total` bytes (no overflow).
bool FitsInBuffer(size_t start, size_t stride, size_t count, size_t size, size_t total) {
    // Written with subtractions so that no sum or product can wrap. With start 4, stride 12, size
    // 12 and total 40, the space after the first element is 24, which allows two more strides: a
    // count of 3 fits and ends exactly at byte 40. With total 39 the quotient is 1 and the same
    // count fails. The stride must not be zero. An empty range fits if its start does.
    if (start > total || size > total - start) return count == 0 && start <= total;
    return count == 0 || (count - 1) <= (total - start - size) / stride;
}

// Points into the model's own buffer without owning it, so it is valid only while the model lives
// and that buffer is not resized.
struct View {
    const std::vector<unsigned char>* buffer = nullptr;
    size_t start = 0;
    size_t stride = 0;
};

// Where accessor `acc`'s elements of `elementSize` bytes lie, checked against its buffer.
bool Locate(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t elementSize, View& out) {
    // An accessor without a buffer view carries -1 here and counts as unreadable.
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) return false;
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    out.buffer = &model.buffers[static_cast<size_t>(view.buffer)].data;
    // Tested before adding, as a wrapped sum would yield a small start that passes the range
    // check.
    if (acc.byteOffset > SIZE_MAX - view.byteOffset) return false;
    out.start = view.byteOffset + acc.byteOffset;
    // No stride in the view means the elements are tightly packed. This also keeps the stride
    // above zero for the division in FitsInBuffer.
    out.stride = view.byteStride ? view.byteStride : elementSize;
    return FitsInBuffer(out.start, out.stride, acc.count, elementSize, out.buffer->size());
}

// Reads accessor element i as up to 4 floats (normalised integers scaled to 0..1).
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, std::vector<float>& out, int& components) {
    // The result is flat: element i starts at out[i * components]. The caller compares
    // `components` with the count it needs.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return false;
    const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
    components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    // Unknown types give a negative count or size, and larger matrix types have more than four
    // components; both stop before the multiplication below.
    if (components <= 0 || components > 4 || compSize <= 0) return false;
    View at;
    if (!Locate(model, acc, static_cast<size_t>(components * compSize), at)) return false;
    out.resize(acc.count * static_cast<size_t>(components));
    for (size_t i = 0; i < acc.count; ++i)
        for (int c = 0; c < components; ++c) {
            const unsigned char* p =
                at.buffer->data() + at.start + at.stride * i + static_cast<size_t>(c * compSize);
            float v = 0.0f;
            switch (acc.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied rather than cast, because nothing makes the offsets in the file a
                    // multiple of the value's alignment.
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A normalised 255 becomes 1.0; without the flag it stays 255.0.
                    v = acc.normalized ? *p / 255.0f : *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = acc.normalized ? s / 65535.0f : s;
                    break;
                }
                // Signed and 32-bit integer components are not converted and make the read fail.
                default:
                    return false;
            }
            out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
        }
    return true;
}

// Widens 1-, 2- or 4-byte indices to 32 bits. accessorIndex must already be in range: Primitive
// tests it before calling. Whether the values name real vertices is left to IndexFault.
bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<uint32_t>& out) {
    const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (size != 1 && size != 2 && size != 4) return false;
    View at;
    if (!Locate(model, acc, static_cast<size_t>(size), at)) return false;
    out.resize(acc.count);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = at.buffer->data() + at.start + at.stride * i;
        uint32_t v = 0;
        if (size == 1)
            v = *p;
        else if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else
            std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return true;
}

// A full matrix wins over separate parts. Its 16 values are copied position for position, so Mat4
// has to store them in the file's column-major order. Otherwise a part that is absent or has the
// wrong number of values keeps its neutral default: no movement, no rotation, scale 1.
Mat4 NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    Vec3 t{0, 0, 0}, s{1, 1, 1};
    Quat q = Quat::Identity;
    if (n.translation.size() == 3)
        t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    if (n.rotation.size() == 4)
        q = Quat(float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3]));
    return Mat4::TRS(t, q, s);
}

std::string NodeName(int index) {
    return "nodes[" + std::to_string(index) + "]";
}

// Every index must name a vertex of its primitive. Empty when they do.
std::string IndexFault(const std::vector<uint32_t>& indices, size_t vertices, const std::string& field) {
    // Stops at the first bad index. With 3 vertices the valid values are 0 to 2, so a 3 is
    // reported along with its place in the list.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices)
            return field + ": index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                   ", beyond the " + std::to_string(vertices) + " vertices of the primitive";
    return {};
}

// Collects any number of primitives into one set of arrays. v, n, uv and col run in parallel, one
// entry per vertex, so each vertex must push to all four. idx counts across the combined vertices,
// and subs marks the index range of each primitive added. Bake walks the nodes with it, while
// TemplateBuilder calls Primitive alone.
struct Baker {
    const tinygltf::Model& model;
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<Rgba> col;
    std::vector<uint32_t> idx;
    std::vector<Mesh::SubMesh> subs;
    // Set once a primitive brings colours. MeshOf drops col while it is false, as it then holds
    // nothing but white.
    bool anyColour = false;
    std::string error;
    // The walk: nodes on the way down from the root, and how many have been visited in all. A tree visits
    // each node once at most, so more visits than nodes means a shared node.
    std::vector<int> ancestors;
    // Flags the nodes listed in `ancestors`, for a test without a search. It is sized from
    // `model`, which therefore has to be declared first.
    std::vector<bool> onPath = std::vector<bool>(model.nodes.size(), false);
    size_t visits = 0;

    // Always returns false so that callers can write `return Fail(...)`. Later reasons do not
    // replace the first.
    bool Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }

    // `field` names where the index came from, for the error.
    bool Node(int index, const Mat4& parent, bool walkChildren, const std::string& field) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()))
            return Fail(field + ": no node " + std::to_string(index));
        // Tested ahead of the visit count, because a loop would also exceed that count and get the
        // less exact message. The chain spells out the loop, as in "nodes[0] -> nodes[2] ->
        // nodes[0]".
        if (onPath[static_cast<size_t>(index)]) {
            std::string chain;
            for (int a : ancestors) chain += NodeName(a) + " -> ";
            return Fail(field + ": " + NodeName(index) + " is its own ancestor (" + chain + NodeName(index) +
                        ")");
        }
        // With three nodes, where 0 and 1 are roots and both list 2 as a child, the visits are 0,
        // 2, 1, 2: the fourth exceeds 3 and fails. The bound also stops graphs of shared nodes
        // from multiplying the work.
        if (++visits > model.nodes.size())
            return Fail(field + ": " + NodeName(index) +
                        " is reached more than once (a node may have one parent and appear in a scene once)");
        const auto& node = model.nodes[static_cast<size_t>(index)];
        // The node's own transform applies first and its parent's after it, which accumulates down
        // the tree.
        const Mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= static_cast<int>(model.meshes.size()))
            return Fail(NodeName(index) + ".mesh: no mesh " + std::to_string(node.mesh));
        // A negative mesh index means a node that merely groups or places its children.
        if (node.mesh >= 0) {
            const auto& primitives = model.meshes[static_cast<size_t>(node.mesh)].primitives;
            for (size_t p = 0; p < primitives.size(); ++p)
                if (!Primitive(
                        primitives[p], world,
                        "meshes[" + std::to_string(node.mesh) + "].primitives[" + std::to_string(p) + "]"))
                    return false;
        }
        // Bake turns this off when it lists the nodes itself; following children as well would
        // visit them twice.
        if (!walkChildren) return true;
        onPath[static_cast<size_t>(index)] = true;
        ancestors.push_back(index);
        for (int child : node.children)
            if (!Node(child, world, true, NodeName(index) + ".children")) return false;
        // Undone after the children so that siblings do not count as ancestors. On failure it
        // stays as it is, since the whole walk ends there.
        ancestors.pop_back();
        onPath[static_cast<size_t>(index)] = false;
        return true;
    }

    // What an accessor that cannot be read is reported as.
    static std::string Unreadable(const std::string& field, int accessor, const char* expected) {
        return field + ": accessors[" + std::to_string(accessor) + "] cannot be read (" + expected +
               " whose elements lie inside its buffer view expected)";
    }

    // Appends one primitive, placed by `world`, to the arrays. Primitives that are not triangle
    // lists or have no positions are passed over and count as success, so a file may mix in lines
    // or points. Damaged positions or indices, or too many of them, fail the whole mesh.
    bool Primitive(const tinygltf::Primitive& prim, const Mat4& world, const std::string& field) {
        // -1 is the library's value for a mode that was never set; triangles are the format's
        // default.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return true;
        std::vector<float> p, nn, t, c;
        int pc = 0, nc = 0, tc = 0, cc = 0;
        if (!ReadFloats(model, pos->second, p, pc) || pc != 3)
            return Fail(Unreadable(field + ".attributes.POSITION", pos->second, "3-component vectors"));
        const size_t count = p.size() / 3;
        // Cannot go below zero: v has passed this same test for each primitive before. Comparing
        // this way round also avoids a sum that could wrap.
        if (count > kMaxGltfVertices - v.size())
            return Fail(field + ": the mesh would hold more than " + std::to_string(kMaxGltfVertices) +
                        " vertices");
        // For the optional attributes, absence leaves the component count at 0, and the loop below
        // then fills in a default.
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
            ReadFloats(model, it->second, nn, nc);
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
            ReadFloats(model, it->second, t, tc);
        if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end())
            ReadFloats(model, it->second, c, cc);
        // Normals need the inverse transpose to stay perpendicular under uneven scale: with x
        // scaled by 2, (1, 1, 0) becomes (0.5, 1, 0) before it is normalised. A world matrix that
        // has no inverse, such as one with a scale of zero, falls back to the identity.
        Mat4 normalMat;
        if (!world.TryInverse(normalMat)) normalMat = Mat4::Identity;
        normalMat = normalMat.Transposed();
        // Where this primitive's vertices begin in the combined arrays. The file's indices start
        // at 0 for each primitive and are shifted by it.
        const uint32_t base = static_cast<uint32_t>(v.size());
        for (size_t i = 0; i < count; ++i) {
            Vec3 wp = world.MultiplyPoint3x4({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
            v.push_back({-wp.x, wp.y, wp.z});  // mirror X: right-handed file to left-handed engine
            // Points up when the file gives no normal. The size test is made for each vertex,
            // because an attribute may hold fewer elements than there are positions.
            Vec3 wn{0, 1, 0};
            if (nc == 3 && nn.size() >= (i + 1) * 3)
                wn = normalMat.MultiplyVector({nn[i * 3], nn[i * 3 + 1], nn[i * 3 + 2]}).Normalized();
            n.push_back({-wn.x, wn.y, wn.z});
            // The file measures v from the top of the image and the engine from the bottom, so
            // 0.25 becomes 0.75.
            if (tc == 2 && t.size() >= (i + 1) * 2)
                uv.push_back({t[i * 2], 1.0f - t[i * 2 + 1]});
            else
                uv.push_back({0, 0});
            if ((cc == 3 || cc == 4) && c.size() >= (i + 1) * static_cast<size_t>(cc)) {
                anyColour = true;
                const size_t k = i * static_cast<size_t>(cc);
                // Colours of three components are made opaque.
                col.push_back({c[k], c[k + 1], c[k + 2], cc == 4 ? c[k + 3] : 1.0f});
            } else {
                // White keeps col in step with v, in case another primitive of the same mesh does
                // have colours.
                col.push_back(Rgba::White);
            }
        }
        std::vector<uint32_t> local;
        if (prim.indices >= 0 && prim.indices < static_cast<int>(model.accessors.size())) {
            if (!ReadIndices(model, prim.indices, local))
                return Fail(Unreadable(field + ".indices", prim.indices, "integer indices"));
        } else {
            // Without an index list the vertices form triangles in the order they are stored: 0,
            // 1, 2, then 3, 4, 5.
            for (uint32_t i = 0; i < count; ++i) local.push_back(i);
        }
        // Has to come before `base` is added; afterwards a bad index could land on a vertex of
        // another primitive and go unnoticed.
        if (std::string fault = IndexFault(local, count, field + ".indices"); !fault.empty())
            return Fail(fault);
        // The same kind of limit as for vertices; idx has stayed within it so far, so the
        // subtraction cannot wrap.
        if (local.size() > kMaxGltfIndices - idx.size())
            return Fail(field + ": the mesh would hold more than " + std::to_string(kMaxGltfIndices) +
                        " triangle indices");
        Mesh::SubMesh sm{static_cast<uint32_t>(idx.size()), 0};
        // The file's fronts wind counter-clockwise; after the mirror they must wind clockwise, as the
        // engine's do, so each triangle's order is reversed.
        for (size_t i = 0; i + 2 < local.size(); i += 3) {
            // With base 100, the triangle 0, 1, 2 is stored as 100, 102, 101.
            idx.insert(idx.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
        }
        // Taken from what was really added, so dropped leftovers are not counted.
        sm.indexCount = static_cast<uint32_t>(idx.size()) - sm.firstIndex;
        subs.push_back(sm);
        return true;
    }
};

// The model's images are not read, but a URI that could not be followed is still a broken file.
std::string CheckImageUris(const tinygltf::Model& model) {
    for (size_t i = 0; i < model.images.size(); ++i) {
        const std::string& uri = model.images[i].uri;
        // An empty URI means the image lies in a buffer view, and "data:" that it is embedded in
        // the text. Neither names a file.
        if (uri.empty() || uri.rfind("data:", 0) == 0) continue;
        // Looks at the form of the name alone; whether the image file exists is not tested.
        if (!PlainFileName(uri))
            return "images[" + std::to_string(i) + "].uri \"" + uri +
                   "\": only data embedded in the file or files beside it are read";
    }
    return {};
}

// ---- checks before the library reads the file (it would answer in its own words) ----

struct GltfParts {
    // Both parts point into the caller's bytes without a copy, so those bytes must outlive them.
    std::string_view json;
    std::span<const uint8_t> bin;  // a .glb's binary chunk, or empty
};

// A .glb is a 12-byte header ("glTF", version 2, total length) and chunks of a length, a type and data:
// first the JSON, then an optional binary one. Empty when sound, else what is wrong.
std::string SplitGlb(std::span<const uint8_t> b, GltfParts& parts) {
    // Reads four bytes as a little-endian number on any machine. Callers must first make sure that
    // at + 3 is inside the data.
    const auto u32 = [&](size_t at) {
        return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
               (uint32_t{b[at + 3]} << 24);
    };
    // 20 bytes are the file header of 12 and the first chunk's header of 8; with those present the
    // fixed reads below stay in range.
    if (b.size() < 20) return "not a binary glTF file (" + std::to_string(b.size()) + " bytes, too short)";
    if (u32(4) != 2) return "not a binary glTF file of version 2 (version " + std::to_string(u32(4)) + ")";
    const size_t total = u32(8);
    // A stated length below the real one is accepted and the bytes after it are ignored. One below
    // 20 would make total - 20 wrap.
    if (total > b.size() || total < 20)
        return "the binary glTF header states " + std::to_string(total) + " bytes, but the file holds " +
               std::to_string(b.size());
    const size_t jsonLength = u32(12);
    if (std::memcmp(b.data() + 16, "JSON", 4) != 0) return "the binary glTF's first chunk is not its JSON";
    if (jsonLength > total - 20)
        return "the binary glTF's JSON chunk claims " + std::to_string(jsonLength) +
               " bytes, but the file holds " + std::to_string(total - 20) + " after its header";
    parts.json = std::string_view(reinterpret_cast<const char*>(b.data() + 20), jsonLength);
    // With total 64 and 24 bytes of JSON, the next chunk starts at 44. Of the 20 bytes left, 8 are
    // its header, so it may hold at most 12.
    const size_t next = 20 + jsonLength;
    // Too little left for another chunk header: the file is JSON alone, and `bin` stays empty.
    if (total - next < 8) return {};
    const size_t binLength = u32(next);
    if (std::memcmp(b.data() + next + 4, "BIN\0", 4) != 0) return {};  // other chunks may be skipped
    if (binLength > total - next - 8)
        return "the binary glTF's binary chunk claims " + std::to_string(binLength) +
               " bytes, but the file holds " + std::to_string(total - next - 8) + " after its header";
    parts.bin = b.subspan(next + 8, binLength);
    return {};
}

// How many bytes buffer `buffer` brings, or nullopt when that is for the library to find out (a missing
// file, a URI it refuses).
std::optional<size_t> BufferBytes(const nlohmann::json& buffer, size_t index, const GltfParts& parts,
                                  const fs::path& folder) {
    const auto uri = buffer.find("uri");
    if (uri == buffer.end()) {
        // In a .glb, a first buffer without a URI means the binary chunk.
        if (index == 0 && !parts.bin.empty()) return parts.bin.size();
        return std::nullopt;
    }
    if (!uri->is_string()) return std::nullopt;
    const std::string& text = uri->get_ref<const std::string&>();
    if (text.rfind("data:", 0) == 0) {
        const size_t comma = text.find(";base64,");
        if (comma == std::string::npos) return std::nullopt;
        // Skips the 8 characters of ";base64,", whose position `comma` holds.
        const std::string_view payload = std::string_view(text).substr(comma + 8);
        size_t padding = 0;
        for (size_t i = payload.size(); i > 0 && payload[i - 1] == '='; --i) ++padding;
        // Four characters carry three bytes, less one for each '=' at the end: 8 characters ending
        // in "==" give 6 - 2 = 4. The limit of 2 and `whole` keeps malformed padding from pushing
        // the result below zero.
        const size_t whole = payload.size() / 4 * 3;
        return whole - std::min({padding, size_t{2}, whole});
    }
    if (!PlainFileName(text)) return std::nullopt;
    std::error_code ec;
    // Asks for the size without opening the file; the library's later read goes through the
    // sandbox.
    const uintmax_t size = fs::file_size(folder / text, ec);
    if (ec) return std::nullopt;
    return static_cast<size_t>(size);
}

// A buffer must hold the bytes its byteLength states (the library says "File size mismatch" or quotes a
// whole data URI). Empty when they do, else what is wrong.
std::string BufferFault(const nlohmann::json& doc, const GltfParts& parts, const fs::path& folder) {
    const auto buffers = doc.find("buffers");
    // Wrong kinds of value, here and below, are passed over and left to the library.
    if (buffers == doc.end() || !buffers->is_array()) return {};
    for (size_t i = 0; i < buffers->size(); ++i) {
        const nlohmann::json& buffer = (*buffers)[i];
        if (!buffer.is_object() || !buffer.contains("byteLength") ||
            !buffer["byteLength"].is_number_unsigned())
            continue;
        // Fits size_t because GltfFileFault runs SizeFault first.
        const size_t stated = buffer["byteLength"].get<size_t>();
        const std::optional<size_t> held = BufferBytes(buffer, i, parts, folder);
        // More data than stated is fine; less would leave accessors reading past the end.
        if (held && *held < stated)
            return "buffers[" + std::to_string(i) + "]: its byteLength is " + std::to_string(stated) +
                   ", but its data holds " + std::to_string(*held) + " bytes";
    }
    return {};
}

// Sizes and counts that the library keeps in size_t must fit 32 bits: where size_t has 32 bits (the
// browser build) a larger one wraps (a count of 2^32 + 3 is read as 3 and a broken mesh loads), so no
// platform takes them. No mesh file (DataFileLimit::kMesh) holds that much anyway.
std::string SizeFault(const nlohmann::json& doc) {
    // One number to test: the array it is in and its key within an item of that array.
    struct Field {
        const char* list;
        const char* key;
    };
    static constexpr Field kFields[] = {{"accessors", "count"},        {"accessors", "byteOffset"},
                                        {"bufferViews", "byteOffset"}, {"bufferViews", "byteLength"},
                                        {"bufferViews", "byteStride"}, {"buffers", "byteLength"}};
    constexpr std::uint64_t kLargest = 0xffffffffu;
    for (const Field& field : kFields) {
        const auto list = doc.find(field.list);
        if (list == doc.end() || !list->is_array()) continue;
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& item = (*list)[i];
            if (!item.is_object()) continue;
            const auto value = item.find(field.key);
            // Negative or fractional numbers are not unsigned and are left to the library.
            if (value == item.end() || !value->is_number_unsigned()) continue;
            // Read as 64 bits so that the test sees the true number: 4294967295 passes and
            // 4294967296 is refused.
            const std::uint64_t number = value->get<std::uint64_t>();
            if (number > kLargest)
                return std::string(field.list) + "[" + std::to_string(i) + "]." + field.key + ": " +
                       std::to_string(number) + " is too large (at most " + std::to_string(kLargest) + ")";
        }
    }
    return {};
}

// The file's structure and JSON, checked before the library reads them. Empty when sound.
std::string GltfFileFault(std::span<const uint8_t> bytes, bool binary, const fs::path& folder) {
    // Finds the JSON first, then parses it for these checks alone; the library later parses the
    // same bytes again. The size check must precede the buffer check, which relies on numbers that
    // fit.
    GltfParts parts;
    if (binary) {
        if (std::string fault = SplitGlb(bytes, parts); !fault.empty()) return fault;
    } else {
        parts.json = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    nlohmann::json doc;
    try {
        doc = ParseDataText(parts.json, "");
    } catch (const LoadError& e) {
        return "not a glTF file (" + e.message + ")";
    }
    if (!doc.is_object())
        return std::string("not a glTF file (its JSON is ") + JsonKindName(doc) + ", not an object)";
    if (std::string fault = SizeFault(doc); !fault.empty()) return fault;
    return BufferFault(doc, parts, folder);
}

std::unique_ptr<Mesh> MeshOf(Baker& b);

std::unique_ptr<Mesh> Bake(const tinygltf::Model& model, std::string& error) {
    // The initialisers go by position, from `model` down to `error`; the members after that take
    // their defaults. A member added in between shifts them.
    Baker b{model, {}, {}, {}, {}, {}, {}, false, {}};
    // A file that names no default scene gets its first one.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        const std::string field = "scenes[" + std::to_string(scene) + "].nodes";
        for (int root : model.scenes[static_cast<size_t>(scene)].nodes)
            if (!b.Node(root, Mat4::Identity, true, field)) break;
    } else {
        // Without a scene each node is taken on its own, with children not followed, because the
        // loop reaches them itself.
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!b.Node(static_cast<int>(i), Mat4::Identity, false, "nodes")) break;
    }
    // A failed step just breaks its loop, so this is where the failure is noticed.
    if (!b.error.empty()) {
        error = b.error;
        return nullptr;
    }
    // Reached without an error when, for example, all primitives were lines or points.
    if (b.v.empty()) {
        error = "the file holds no triangle mesh";
        return nullptr;
    }
    return MeshOf(b);
}

// Moves the arrays out of the Baker, which must not be used for geometry afterwards. The bounds
// come last because they depend on the vertices.
std::unique_ptr<Mesh> MeshOf(Baker& b) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(std::move(b.v));
    mesh->SetNormals(std::move(b.n));
    mesh->SetUV(std::move(b.uv));
    if (b.anyColour) mesh->SetColors(std::move(b.col));
    mesh->SetTriangles(std::move(b.idx));
    mesh->SetSubMeshes(std::move(b.subs));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::unique_ptr<Mesh> LoadGltfMesh(const std::string& fullPath, std::string& error) {
    DataFileRead file = ReadDataFile(fullPath, DataFileLimit::kMesh);
    if (!file) {
        error = "mesh file " + file.error;
        return nullptr;
    }
    // Caught here because ParseModel goes by content: a .glb without the mark would be parsed as
    // text and fail with a confusing JSON message. The opposite case, a .gltf that does start with
    // the mark, is read as binary.
    if (fs::path(fullPath).extension() == ".glb" && file.bytes.rfind("glTF", 0) != 0) {
        error = "not a binary glTF file (it does not start with \"glTF\")";
        return nullptr;
    }
    // The span borrows from `file`, which lives until the call returns. The parent folder is where
    // sibling buffers are looked up.
    return LoadGltfMeshFromBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()),
        fs::path(fullPath).parent_path(), error);
}

namespace {

// Reads the file into `model`; false with the reason in `error`.
bool ParseModel(std::span<const uint8_t> bytes, const fs::path& folder, tinygltf::Model& model,
                std::string& error) {
    // Repeated here for callers that pass bytes they did not read through ReadDataFile.
    if (bytes.size() > DataFileLimit::kMesh) {
        error = "the file is larger than " + std::to_string(DataFileLimit::kMesh) + " bytes";
        return false;
    }
    Sandbox sandbox;
    std::error_code ec;
    // The parent of a bare file name is empty, and "." then stands for the working folder.
    // canonical returns an empty path on failure, so the folder is put back as given.
    sandbox.folder = fs::canonical(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) sandbox.folder = folder;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    // The library keeps a raw pointer to `sandbox` and calls back during the load, so it has to
    // outlive the loader's use.
    loader.SetFsCallbacks({SandboxFileExists, KeepPath, SandboxReadFile, SandboxWriteFile, &sandbox});
    std::string err, warn;
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    if (error = GltfFileFault(bytes, binary, sandbox.folder); !error.empty()) return false;
    // Must be the same text as the sandbox's folder, because Resolve recognises paths by that
    // prefix.
    const std::string base = sandbox.folder.string();
    const bool ok =
        binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                             static_cast<unsigned int>(bytes.size()), base)
               : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<unsigned int>(bytes.size()), base);
    // Checked before `ok`: a refused URI fails the load whatever the library made of it, and its
    // message is the more exact one.
    if (!sandbox.refused.empty()) {
        error = sandbox.refused;
        return false;
    }
    if (!ok) {
        err = CleanMessage(err, sandbox.folder);
        error = err.empty() ? "not a readable glTF file" : err;
        return false;
    }
    // SkipImage never looks at the images, so this is the one place where their URIs are judged.
    error = CheckImageUris(model);
    return error.empty();
}

// Runs `load` with the memory failures of a hostile file reported as errors.
template <class T, class Load>
T GuardMemory(std::string& error, Load&& load) {
    // A vector asked for more than its maximum size throws length_error, and a failed allocation
    // throws bad_alloc; neither derives from the other. The caller then gets an empty T, a null
    // pointer or false. Other exceptions pass through.
    try {
        return load();
    } catch (const std::bad_alloc&) {
        error = "the file asks for more memory than a mesh may use";
    } catch (const std::length_error&) {
        error = "the file asks for more memory than a mesh may use";
    }
    return T{};
}

// The template's object entries, node by node, and each node's mesh in the same (pre)order.
struct TemplateBuilder {
    const tinygltf::Model& model;
    // One slot per node in the order visited. The empty slots matter: AssignMeshes counts through
    // them to stay in step with the objects.
    std::vector<std::unique_ptr<Mesh>> meshes;  // nullptr for a node without one
    std::string error;
    std::vector<bool> onPath = std::vector<bool>(model.nodes.size(), false);
    size_t visits = 0;

    bool Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }

    // Fills `out` with the entry for one node and, recursively, its children. It guards against
    // loops and shared nodes as Baker does, but keeps each node's transform as data instead of
    // multiplying it into the vertices.
    bool Node(int index, const std::string& field, nlohmann::json& out) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()))
            return Fail(field + ": no node " + std::to_string(index));
        if (onPath[static_cast<size_t>(index)])
            return Fail(field + ": " + NodeName(index) + " is its own ancestor");
        if (++visits > model.nodes.size())
            return Fail(field + ": " + NodeName(index) +
                        " is reached more than once (a node may have one parent and appear in a scene once)");
        const auto& node = model.nodes[static_cast<size_t>(index)];
        // The entry has places for position, rotation and scale only. The baked mesh path does
        // accept a matrix.
        if (node.matrix.size() == 16)
            return Fail(
                NodeName(index) +
                ".matrix: a model's nodes give translation, rotation and scale (a matrix is not read)");
        // Mirrored X, as the meshes are: x negates, and so do the rotation's y and z.
        out = {{"name", node.name.empty() ? NodeName(index) : node.name}};
        if (node.translation.size() == 3)
            out["position"] = {-node.translation[0], node.translation[1], node.translation[2]};
        // Mirroring X reverses the sense of turns about Y and Z and leaves turns about X alone:
        // (x, y, z, w) becomes (x, -y, -z, w).
        if (node.rotation.size() == 4)
            out["rotation"] = {node.rotation[0], -node.rotation[1], -node.rotation[2], node.rotation[3]};
        if (node.scale.size() == 3) out["scale"] = node.scale;
        if (node.mesh >= static_cast<int>(model.meshes.size()))
            return Fail(NodeName(index) + ".mesh: no mesh " + std::to_string(node.mesh));
        if (node.mesh >= 0) {
            // A fresh Baker for each node, so the vertex and index limits apply per node, and two
            // nodes that use the same mesh each get a copy.
            Baker b{model, {}, {}, {}, {}, {}, {}, false, {}};
            nlohmann::json materials = nlohmann::json::array();
            const auto& primitives = model.meshes[static_cast<size_t>(node.mesh)].primitives;
            for (size_t p = 0; p < primitives.size(); ++p) {
                const std::string where =
                    "meshes[" + std::to_string(node.mesh) + "].primitives[" + std::to_string(p) + "]";
                // In the node's own space: the transform is the object's.
                if (!b.Primitive(primitives[p], Mat4::Identity, where)) return Fail(b.error);
                const int m = primitives[p].material;
                if (m < 0 || m >= static_cast<int>(model.materials.size()) ||
                    model.materials[static_cast<size_t>(m)].name.empty())
                    return Fail(where +
                                ".material: a model's primitives name their material asset (\"Colouring\" is "
                                "materials/Colouring)");
                // A material named "Colouring" becomes the reference "@materials/Colouring".
                materials.push_back("@materials/" + model.materials[static_cast<size_t>(m)].name);
            }
            // Pushed before the children are visited, which makes the order a preorder. A mesh
            // with no vertices leaves an empty slot, though its components are still written.
            meshes.push_back(b.v.empty() ? nullptr : MeshOf(b));
            if (meshes.back()) meshes.back()->SetName(out["name"].get<std::string>());
            out["components"] = {{{"type", "MeshFilter"}},
                                 {{"type", "MeshRenderer"}, {"sharedMaterials", std::move(materials)}}};
        } else {
            // Keeps the count of slots equal to the count of nodes.
            meshes.push_back(nullptr);
        }
        if (node.children.empty()) return true;
        onPath[static_cast<size_t>(index)] = true;
        nlohmann::json& children = out["children"] = nlohmann::json::array();
        for (int child : node.children) {
            // The entry is created first and then filled through a reference. That reference holds
            // because nothing is added to this array again until the child is finished.
            children.push_back(nullptr);
            if (!Node(child, NodeName(index) + ".children", children.back())) return false;
        }
        onPath[static_cast<size_t>(index)] = false;
        return true;
    }
};

// Hands the meshes to the built objects, in the order the entries were made.
void AssignMeshes(GameObject& go, std::vector<std::unique_ptr<Mesh>>& meshes, size_t& next) {
    // Walks the built objects parent first, as TemplateBuilder walked the nodes. For A with child
    // A1, followed by B, the slots are 0, 1 and 2. It starts below `go` because the root stands
    // for the file and has no slot. `next` is shared by all levels, and the built children must be
    // in the order of their entries.
    for (Transform* child : go.transform()->children()) {
        GameObject& node = *child->gameObject();
        // The slot is used up even when it is empty; otherwise the later meshes would move to the
        // wrong objects.
        std::unique_ptr<Mesh>& mesh = meshes[next++];
        if (mesh)
            if (auto* filter = node.GetComponent<MeshFilter>())
                filter->sharedMesh = static_cast<Mesh*>(Resources::Adopt(std::move(mesh)));
        AssignMeshes(node, meshes, next);
    }
}

}  // namespace

std::unique_ptr<Mesh> LoadGltfMeshFromBytes(std::span<const uint8_t> bytes, const fs::path& folder,
                                            std::string& error) {
    // Both steps are inside the guard, since each allocates by sizes that the file states.
    return GuardMemory<std::unique_ptr<Mesh>>(error, [&]() -> std::unique_ptr<Mesh> {
        tinygltf::Model model;
        if (!ParseModel(bytes, folder, model, error)) return nullptr;
        return Bake(model, error);
    });
}

GameObject* LoadGltfTemplate(const std::string& fullPath, const std::string& assetPath, std::string& error) {
    DataFileRead file = ReadDataFile(fullPath, DataFileLimit::kMesh);
    if (!file) {
        error = "model file " + file.error;
        return nullptr;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                         file.bytes.size());
    tinygltf::Model model;
    // Declared outside the guarded call because the entry and meshes are used after it. The model
    // need not be: neither points into it.
    nlohmann::json entry;
    std::vector<std::unique_ptr<Mesh>> meshes;
    const bool read = GuardMemory<bool>(error, [&] {
        if (!ParseModel(bytes, fs::path(fullPath).parent_path(), model, error)) return false;
        // The root is named after the asset: "models/Tree.glb" gives "Tree".
        const std::string stem = fs::path(assetPath).stem().string();
        entry = {{"name", stem}, {"children", nlohmann::json::array()}};
        TemplateBuilder t{model, {}, {}};
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        // Unlike Bake, there is no fallback to loose nodes.
        if (scene >= static_cast<int>(model.scenes.size())) {
            error = "the file has no scene to make a template of";
            return false;
        }
        const std::string field = "scenes[" + std::to_string(scene) + "].nodes";
        for (int root : model.scenes[static_cast<size_t>(scene)].nodes) {
            entry["children"].push_back(nullptr);
            if (!t.Node(root, field, entry["children"].back())) break;
        }
        // Empty when the loop ran to its end, so it serves as the result as well.
        error = t.error;
        meshes = std::move(t.meshes);
        return error.empty();
    });
    if (!read) return nullptr;
    // Building happens outside GuardMemory, so what it throws reaches the caller as it is.
    LoadContext ctx;
    Resources::PrepareContext(ctx, assetPath);
    GameObject* root = SceneBuilder::BuildSingle(entry, ctx, true);  // throws for a material not there
    size_t next = 0;
    // Meshes come after the build, because the entries are plain data and cannot carry them.
    AssignMeshes(*root, meshes, next);
    return root;
}

namespace {
// Runs during static initialisation for the sake of the registrations; the value itself is not
// used. RegisterLoader and RegisterTemplateLoader must therefore work before main starts. The
// lambdas are needed because LoadGltfMesh returns a pointer to Mesh where a loader returns one to
// Object.
[[maybe_unused]] const bool kLoaders = [] {
    Resources::RegisterLoader("gltf",
                              [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
                                  return LoadGltfMesh(path, error);
                              });
    Resources::RegisterLoader("glb",
                              [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
                                  return LoadGltfMesh(path, error);
                              });
    Resources::RegisterTemplateLoader("gltf", LoadGltfTemplate);
    Resources::RegisterTemplateLoader("glb", LoadGltfTemplate);
    return true;
}();
}  // namespace

}  // namespace Engine
