// Hostile mesh and image files: each is refused with its file and what is wrong with it, loads nothing,
// reads nothing outside the asset's folder and never names a machine path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/platform/application.h"
#include "engine/platform/data_file.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/mesh.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// One triangle: positions, normals, uvs and indices in one 102-byte buffer.
const char* kBufferBase64 =
    "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/"
    "AAAAAAAAgD8AAIA/"
    "AACAPwAAAAAAAAAAAAABAAIA";

// The document states no uri for its buffer, so a caller adds one before the triangle can load
// from a .gltf file. The four views lie end to end: 36 + 36 + 24 + 6 = 102 bytes. Each call parses
// a new copy, so one case's edit cannot reach the next.
nlohmann::json Triangle() {
    return nlohmann::json::parse(R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}]}],
      "buffers": [{"byteLength": 102}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
                    {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}]
    })");
}

// Gives a test its own assets folder holding a sound buffer, a damaged one and a link that leads
// outside. The tests add their files with Write and load them through Resources.
class HostileAssets : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("worbel_hostile_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "assets/models");
        fs::create_directories(root / "assets/textures");
        // The assets path is one level below root, so a file directly in root lies outside the
        // assets.
        Application::SetAssetsPath((root / "assets").string());
        // The triangle's buffer as a file, beside the models and one folder up (outside the assets).
        std::string bytes;
        // Decodes base64 by hand: a character's position in this string is its 6-bit value.
        const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        int value = 0, bits = 0;
        for (char c : std::string(kBufferBase64)) {
            value = (value << 6) | static_cast<int>(alphabet.find(c));
            // A byte is written as soon as 8 bits are waiting. Two characters give 12 bits: the
            // upper 8 become a byte and 4 stay for the next. The 136 characters thus give 136 x 6
            // / 8 = 102 bytes, with no padding to handle.
            if ((bits += 6) >= 8) bytes.push_back(static_cast<char>((value >> (bits -= 8)) & 0xff));
        }
        ASSERT_EQ(bytes.size(), 102u);
        ASSERT_TRUE(WriteAllTextAtomic(root / "assets/models/tri.bin", bytes));
        // Keeps the vertex data and the first two 16-bit indices (96 + 4 = 100 bytes) and replaces
        // the last index with 7, low byte first. The explicit length 2 keeps the zero byte, which
        // would otherwise end the literal.
        ASSERT_TRUE(WriteAllTextAtomic(root / "assets/models/bad_index.bin",
                                       bytes.substr(0, 100) + std::string("\x07\0", 2)));
        // Holds the same valid bytes as tri.bin, so a loader that did read it would produce a mesh
        // and fail the test, not stumble over bad data.
        ASSERT_TRUE(WriteAllTextAtomic(root / "secret.bin", bytes));
        // The link's own path is inside the models folder and only its target is outside, so
        // checking the text of the uri cannot reveal it.
        fs::create_symlink(root / "secret.bin", root / "assets/models/link.bin");
    }
    // Undoes SetUp in reverse: the assets path is reset before its folder is deleted, and the base
    // fixture goes last.
    void TearDown() override {
        Application::SetAssetsPath("");
        fs::remove_all(root);
        EngineTest::TearDown();
    }
    // The path is relative to the assets folder, and its subfolder must exist already. A failed
    // write is recorded as a fatal failure but returns from this helper alone; the calling test
    // runs on.
    void Write(const std::string& assetPath, const std::string& text) {
        ASSERT_TRUE(WriteAllTextAtomic(root / "assets" / assetPath, text));
    }
    fs::path root;
};

// Starts from the sound triangle and breaks one thing per case, then tries files whose container
// or JSON is wrong, and ends with two sound files that must load.
TEST_F(HostileAssets, GltfFilesAreRefusedWithTheFieldAtFault) {
    using Edit = std::function<void(nlohmann::json&)>;
    // Builds an edit that replaces the first buffer's uri. The lambda keeps just the pointer, so
    // the text must outlive it, as the string literals passed here do.
    auto uri = [](const char* value) {
        return [value](nlohmann::json& m) { m["buffers"][0]["uri"] = value; };
    };
    struct Case {
        const char* name;
        Edit edit;
        const char* fault;  // after "models/<name>.gltf: "
    };
    // The name also becomes the file name, so it must be unique and fit in a path. The fault is
    // searched for as a substring and may stop before the end of the message.
    const std::vector<Case> cases = {
        {"self_child", [](nlohmann::json& m) { m["nodes"][0]["children"] = {0}; },
         "nodes[0].children: nodes[0] is its own ancestor (nodes[0] -> nodes[0])"},
        {"three_self_children",
         [](nlohmann::json& m) {
             m["nodes"][0]["children"] = {0, 0, 0};
         },
         "nodes[0].children: nodes[0] is its own ancestor"},
        {"cycle_of_two",
         [](nlohmann::json& m) {
             m["nodes"][0]["children"] = {1};
             // The second node points back at the first, which closes the loop 0 -> 1 -> 0.
             m["nodes"].push_back({{"children", {0}}});
         },
         "nodes[1].children: nodes[0] is its own ancestor (nodes[0] -> nodes[1] -> nodes[0])"},
        {"child_twice",
         [](nlohmann::json& m) {
             m["nodes"].push_back({{"children", {0, 0}}});
             // Makes the new node the root. Node 0 has no children, so it is reached twice without
             // a cycle, which is a different fault from the cases above.
             m["scenes"][0]["nodes"] = {1};
         },
         "nodes[1].children: nodes[0] is reached more than once"},
        {"root_twice",
         [](nlohmann::json& m) {
             m["scenes"][0]["nodes"] = {0, 0};
         },
         "scenes[0].nodes: nodes[0] is reached more than once"},
        {"missing_child", [](nlohmann::json& m) { m["nodes"][0]["children"] = {7}; },
         "nodes[0].children: no node 7"},
        {"missing_mesh", [](nlohmann::json& m) { m["nodes"][0]["mesh"] = 3; }, "nodes[0].mesh: no mesh 3"},
        {"climbing_uri", uri("../../secret.bin"),
         "uri \"../../secret.bin\": only data embedded in the file or files beside it are read"},
        {"absolute_uri", uri("/etc/hostname"), "uri \"/etc/hostname\": only data embedded"},
        {"encoded_climb", uri("..%2F..%2Fsecret.bin"), "uri \"../../secret.bin\": only data embedded"},
        {"link_out", uri("link.bin"), "uri \"link.bin\": links out of the asset's folder"},
        {"image_climb",
         [](nlohmann::json& m) {
             // No material or mesh refers to this image, yet its uri must be refused all the same.
             m["images"] = {{{"uri", "../../secret.png"}}};
         },
         "images[0].uri \"../../secret.png\": only data embedded"},
        // Sizes past 32 bits are refused on every platform: where size_t has 32 bits (the browser), a
        // count of 2^32 + 3 would wrap to 3 and the triangle would load.
        {"huge_count",
         [](nlohmann::json& m) {
             m["buffers"][0]["uri"] = "tri.bin";
             // This is 2^62. Multiplied by the 12 bytes of a position it is 3 x 2^64, which wraps
             // to 0 in 64 bits, so a size check made after the multiplication would see nothing
             // wrong.
             m["accessors"][0]["count"] = 4611686018427387904ull;
         },
         "accessors[0].count: 4611686018427387904 is too large (at most 4294967295)"},
        {"count_past_32_bits", [](nlohmann::json& m) { m["accessors"][0]["count"] = 4294967299ull; },
         "accessors[0].count: 4294967299 is too large (at most 4294967295)"},
        {"huge_offset",
         [](nlohmann::json& m) {
             m["buffers"][0]["uri"] = "tri.bin";
             // Lies 616 below 2^64: it still fits an unsigned 64-bit number, but adding a larger
             // offset or size to it would wrap.
             m["accessors"][0]["byteOffset"] = 18446744073709551000ull;
         },
         "accessors[0].byteOffset: 18446744073709551000 is too large"},
        {"bad_indices", [](nlohmann::json& m) { m["accessors"][3]["count"] = 1000; },
         "meshes[0].primitives[0].indices: accessors[3] cannot be read (integer indices"},
        {"missing_buffer", uri("nowhere.bin"), "File not found : nowhere.bin"},
        {"index_beyond_vertices",
         [](nlohmann::json& m) {
             m["buffers"][0]["uri"] = "bad_index.bin";  // the triangle's indices 0, 1, 2 end in 0, 1, 7
         },
         "meshes[0].primitives[0].indices: index 2 is 7, beyond the 3 vertices of the primitive"},
        {"buffer_file_too_short", [](nlohmann::json& m) { m["buffers"][0]["byteLength"] = 200; },
         "buffers[0]: its byteLength is 200, but its data holds 102 bytes"},
        {"data_uri_too_short",
         [](nlohmann::json& m) {
             // The 16 base64 characters decode to 16 x 6 / 8 = 12 bytes, against the 102 the
             // buffer declares.
             m["buffers"][0]["uri"] = "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA";
         },
         "buffers[0]: its byteLength is 102, but its data holds 12 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json model = Triangle();
        // Set before the edit, so a case that leaves the uri alone has a sound buffer and its own
        // change is the sole fault. The uri cases overwrite it.
        model["buffers"][0]["uri"] = "tri.bin";
        c.edit(model);
        const std::string asset = std::string("models/") + c.name + ".gltf";
        Write(asset, model.dump());
        // Emptied for each case, as the count below must cover this load alone.
        log.Clear();
        EXPECT_EQ(Resources::LoadAsset(asset), nullptr);
        // One fault must give exactly one error, with no follow-up messages. Being fatal, the
        // check also stops the test before back() could be called on an empty log.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines().back().text;
        EXPECT_NE(line.find(asset + ": " + c.fault), std::string::npos) << line;
        EXPECT_EQ(line.find(root.string()), std::string::npos) << "no machine path: " << line;
    }
    // Files that are not glTF at all: each told in our words, not the library's.
    nlohmann::json glbJson = Triangle();
    // In a binary glTF, a first buffer without a uri takes its data from the BIN chunk, which the
    // short_bin case needs.
    glbJson["buffers"][0].erase("uri");
    const std::string glbText = glbJson.dump();
    // Builds the 12-byte file header and the 8-byte head of the JSON chunk, then appends the tail.
    // The lengths are taken as given, not computed, so a case can state false ones: with an empty
    // tail the file has 20 bytes whatever total says.
    auto glb = [&](uint32_t version, uint32_t total, uint32_t jsonLength, const std::string& tail) {
        std::string b = "glTF";
        for (uint32_t v : {version, total, jsonLength})
            for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
        return b + "JSON" + tail;
    };
    // The explicit length 8 keeps the zero bytes, which would otherwise end the string after its
    // first character.
    const std::string binChunk = std::string("\x66\0\0\0BIN\0", 8);  // claims 102 bytes, holds none
    struct FileCase {
        const char* asset;
        std::string bytes;
        const char* fault;
    };
    // In the binary cases the other fields are kept true so that the intended check is the one
    // reached. long_json, for example, states its real size of 20 + 4 = 24 bytes and lies just
    // about the chunk, and short_bin counts the 8 bytes of its BIN chunk head.
    const std::vector<FileCase> files = {
        {"models/random.glb", "\x13\x37 some random bytes \xff\xfe",
         "not a binary glTF file (it does not start with \"glTF\")"},
        {"models/words.gltf", "hello, I am not JSON",
         "not a glTF file (not valid JSON: parse error at line 1"},
        {"models/list.gltf", "[1, 2]", "not a glTF file (its JSON is a list, not an object)"},
        {"models/version.glb", glb(1, 20, 0, ""), "not a binary glTF file of version 2 (version 1)"},
        {"models/long_header.glb", glb(2, 5000, 0, ""),
         "the binary glTF header states 5000 bytes, but the file holds 20"},
        {"models/long_json.glb", glb(2, 24, 900, "{}  "),
         "the binary glTF's JSON chunk claims 900 bytes, but the file holds 4 after its header"},
        {"models/bad_json.glb", glb(2, 24, 4, "{{{{"), "not a glTF file (not valid JSON"},
        {"models/short_bin.glb",
         glb(2, static_cast<uint32_t>(20 + glbText.size() + 8), static_cast<uint32_t>(glbText.size()),
             glbText + binChunk),
         "the binary glTF's binary chunk claims 102 bytes, but the file holds 0 after its header"},
    };
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.asset);
        Write(c.asset, c.bytes);
        log.Clear();
        EXPECT_EQ(Resources::LoadAsset(c.asset), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.asset) + ": " + c.fault))
            << (log.Lines().empty() ? "nothing logged" : log.Lines().back().text);
    }

    // The same file with its buffer beside it, or embedded, loads.
    nlohmann::json sibling = Triangle();
    // Uses the same document and buffer file as the refused cases, which shows that those failed
    // because of their edits.
    sibling["buffers"][0]["uri"] = "tri.bin";
    Write("models/sibling.gltf", sibling.dump());
    nlohmann::json embedded = Triangle();
    embedded["buffers"][0]["uri"] = std::string("data:application/octet-stream;base64,") + kBufferBase64;
    Write("models/embedded.gltf", embedded.dump());
    for (const char* asset : {"models/sibling.gltf", "models/embedded.gltf"}) {
        // The cast gives null both for a failed load and for an asset of another type, so one
        // check covers the two.
        auto* mesh = dynamic_cast<Mesh*>(Resources::LoadAsset(asset));
        ASSERT_NE(mesh, nullptr) << asset;
        EXPECT_EQ(mesh->vertexCount(), 3);
    }
}

// A PNG header of the given size, with a tiny (wrong) body.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // A PNG chunk starts with its length, here 13, and its type. The literal contains zeros, hence
    // the explicit length.
    png += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first: 8000 is written as 00 00 1F 40.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    // Fills in the rest of the header, 8 bits per channel and colour type 6 (RGBA), then four
    // zeros where the CRC belongs. No pixel data follows.
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return png;
}

// Damages copies of small images made by the engine's own encoders, one fault per copy, and
// finally loads the undamaged originals.
TEST_F(HostileAssets, ImagesAreRefusedWithTheirFault) {
    // A small valid JPEG whose first Huffman table then claims more than 256 codes.
    std::vector<uint8_t> rgba(8 * 8 * 4, 100);
    std::vector<uint8_t> jpeg = ImageCodec::EncodeJPG(rgba.data(), 8, 8, false, 90);
    std::string overfull(jpeg.begin(), jpeg.end());
    // FF C4 marks a Huffman table segment. The marker, the length and the table's id take 5 bytes,
    // and the 16 code counts follow.
    const size_t dht = overfull.find("\xff\xc4");
    ASSERT_NE(dht, std::string::npos);
    // The counts add up to 16 x 32 = 512.
    for (size_t i = 0; i < 16; ++i) overfull[dht + 5 + i] = static_cast<char>(0x20);  // 16 x 32 codes
    std::string sofAt = std::string(jpeg.begin(), jpeg.end());
    const size_t sof = sofAt.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    std::string wideJpeg = sofAt;
    // In the frame header the height starts 5 bytes after the marker and the width 7 bytes after
    // it, high byte first. Changing the high byte alone turns 8 into 0xFE08, which is 65032.
    wideJpeg[sof + 5] = wideJpeg[sof + 7] = static_cast<char>(0xfe);  // 65000-odd pixels a side
    // ... or whose scan uses a table no segment defines (table 2; the writer defines 0 and 1).
    std::string undefinedTable = sofAt;
    const size_t sos = undefinedTable.find("\xff\xda");
    ASSERT_NE(sos, std::string::npos);
    // Six bytes after the scan marker comes the first component's table choice: the upper half is
    // the DC table and the lower half the AC table.
    undefinedTable[sos + 6] = 0x22;
    // A sound PNG whose pixel data is then damaged, or whose data chunk claims 2 GB.
    std::vector<uint8_t> pngBytes = ImageCodec::EncodePNG(rgba.data(), 8, 8, false);
    const std::string png(pngBytes.begin(), pngBytes.end());
    // A chunk's length comes 4 bytes before its type, so this is where the chunk starts. Had the
    // search failed, the result would be a huge number, which the next check catches.
    const size_t idat = png.find("IDAT") - 4;
    ASSERT_LT(idat, png.size());
    std::string badCrc = png;
    // Flips one bit in the second data byte (4 bytes of length and 4 of type come first) and
    // leaves the stored CRC as it was.
    badCrc[idat + 9] = static_cast<char>(badCrc[idat + 9] ^ 0x10);
    std::string hugeChunk = png;
    // Changes just the highest length byte, so the claimed size depends on the other three; the
    // expected message is computed from them.
    hugeChunk[idat] = 0x7f;
    // Chunks are counted from 0 and IHDR is the first, so these texts hold as long as the encoder
    // writes IDAT directly after it.
    const std::string chunk = "chunk 1 (\"IDAT\") at byte " + std::to_string(idat);
    struct Case {
        const char* file;
        std::string bytes;
        std::string fault;
    };
    // The cut file loses 20 bytes: the 12 of the closing IEND chunk and 8 more, which reach into
    // the chunk before it.
    const std::vector<Case> cases = {
        {"textures/bad_crc.png", badCrc, "not a readable PNG image (" + chunk + " fails its CRC check"},
        {"textures/huge_chunk.png", hugeChunk,
         "not a readable PNG image (" + chunk + " claims " +
             std::to_string((0x7fu << 24) | (uint8_t(png[idat + 1]) << 16) | (uint8_t(png[idat + 2]) << 8) |
                            uint8_t(png[idat + 3])) +
             " bytes, but the file holds"},
        {"textures/cut.png", png.substr(0, png.size() - 20),
         "not a readable PNG image (" + chunk + " claims"},
        {"textures/oversize.png", PngHeader(100000, 100000),
         "the image is too large to decode (100000x100000"},
        {"textures/too_many_pixels.png", PngHeader(8000, 8000),
         "the image is too large to decode (8000x8000"},
        {"textures/no_pixels.png", PngHeader(0, 5), "the image header states no pixels (0x5)"},
        {"textures/oversize.jpg", wideJpeg, "the image is too large to decode"},
        {"textures/overfull_table.jpg", overfull,
         "not a readable JPEG image (a Huffman table holds more than 256 codes)"},
        {"textures/undefined_table.jpg", undefinedTable,
         "not a readable JPEG image (a scan uses a Huffman table that no segment defines)"},
        {"textures/gif.png", "GIF89a\x01\x00\x01\x00\x00\x00\x00", "not a PNG or JPEG image"},
        {"textures/text.png", "just some words", "not a PNG or JPEG image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.bytes);
        log.Clear();
        EXPECT_EQ(Resources::LoadAsset(c.file), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.file) + ": " + c.fault))
            << (log.Lines().empty() ? "nothing logged" : log.Lines().back().text);
    }
    // The PNG that the damaged copies came from must load, so their refusals are due to the
    // damage.
    Write("textures/fine.png", png);
    EXPECT_NE(Resources::LoadAsset("textures/fine.png"), nullptr);
    // A file larger than any image may be is refused before it is read (sparse: costs no disk).
    std::ofstream(root / "assets/textures/huge.png").close();
    // One byte over the limit. The expected message spells the limit out as 67108864, which is 64
    // x 1024 x 1024.
    fs::resize_file(root / "assets/textures/huge.png", DataFileLimit::kImage + 1);
    log.Clear();
    EXPECT_EQ(Resources::LoadAsset("textures/huge.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "textures/huge.png: image file is larger than the 67108864 bytes allowed"));
    // The untouched JPEG loads.
    Write("textures/fine.jpg", std::string(jpeg.begin(), jpeg.end()));
    EXPECT_NE(Resources::LoadAsset("textures/fine.jpg"), nullptr);
}

}  // namespace
