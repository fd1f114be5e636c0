// Every shader asset compiles as desktop GLSL 3.30 and as GLSL ES 3.00 (the browser's dialect), in the
// exact text the backend hands to the driver. glslangValidator (Debian's glslang-tools) is the reference
// compiler, so the ES form is checked without a browser.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/gpu/gpu_device.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class ShaderDialects : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("worbel-shaders-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
            << "glslangValidator is missing: scripts/install-deps.sh installs glslang-tools";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Empty when the stage compiles; the compiler's messages otherwise.
    std::string Check(const std::string& name, const std::string& source, GpuStage stage,
                      GlslDialect dialect) {
        const fs::path file = folder_ / (name + (dialect == GlslDialect::Es300 ? ".es" : ".core") +
                                         (stage == GpuStage::Vertex ? ".vert" : ".frag"));
        std::ofstream(file) << GpuDevice::StageSource(source, stage, dialect);
        const fs::path out = fs::path(file).concat(".log");
        const int rc =
            std::system(("glslangValidator '" + file.string() + "' > '" + out.string() + "' 2>&1").c_str());
        if (rc == 0) return {};
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return "exit " + std::to_string(rc) + ": " + text.str();
    }

    fs::path folder_;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr GpuStage kStages[] = {GpuStage::Vertex, GpuStage::Fragment};
constexpr GlslDialect kDialects[] = {GlslDialect::Desktop330, GlslDialect::Es300};

}  // namespace

TEST_F(ShaderDialects, EveryShaderAssetCompilesInBothDialects) {
    int shaders = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(WORBEL_ASSETS_DIR) / "shaders")) {
        if (entry.path().extension() != ".glsl") continue;
        ++shaders;
        const std::string source = ReadAll(entry.path());
        const std::string name = entry.path().stem().string();
        for (GlslDialect dialect : kDialects)
            for (GpuStage stage : kStages)
                EXPECT_EQ(Check(name, source, stage, dialect), "")
                    << name << (dialect == GlslDialect::Es300 ? " as GLSL ES 3.00" : " as GLSL 3.30")
                    << (stage == GpuStage::Vertex ? ", vertex stage" : ", fragment stage");
    }
    // The particle and UI passes draw through these too.
    for (const char* needed : {"Lit", "Unlit", "Sprite", "Colouring", "Particle", "UI"})
        EXPECT_TRUE(fs::exists(fs::path(WORBEL_ASSETS_DIR) / "shaders" / (std::string(needed) + ".glsl")))
            << needed;
    EXPECT_GE(shaders, 6);
}

TEST_F(ShaderDialects, TheEsFormRefusesWhatOnlyTheDesktopAccepts) {
    // A uniform initialiser (the reason defaults are pragma lines) passes as desktop GLSL and fails as
    // GLSL ES: the ES form is really checked as ES.
    const std::string initialiser = R"(
#ifdef VERTEX
in vec3 in_Position;
void main() { gl_Position = vec4(in_Position, 1.0); }
#endif
#ifdef FRAGMENT
uniform float _Occlu = 1.0;
out vec4 fragColor;
void main() { fragColor = vec4(_Occlu); }
#endif
)";
    EXPECT_EQ(Check("initialiser", initialiser, GpuStage::Fragment, GlslDialect::Desktop330), "");
    EXPECT_NE(Check("initialiser", initialiser, GpuStage::Fragment, GlslDialect::Es300), "");
}

TEST(StageSource, TheBackendWritesVersionPrecisionAndStageBeforeTheSource) {
    const std::string core =
        GpuDevice::StageSource("void main() {}\n", GpuStage::Vertex, GlslDialect::Desktop330);
    EXPECT_EQ(core, "#version 330 core\n#define VERTEX 1\n#line 1\nvoid main() {}\n");
    const std::string es = GpuDevice::StageSource("void main() {}\n", GpuStage::Fragment, GlslDialect::Es300);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u) << es;
    EXPECT_NE(es.find("precision highp float;"), std::string::npos) << es;
    EXPECT_NE(es.find("#define FRAGMENT 1\n#line 1\nvoid main() {}\n"), std::string::npos) << es;
}
