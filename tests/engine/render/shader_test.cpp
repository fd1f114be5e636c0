// Shader defaults and the passes that draw through shader assets.
#include <string>

#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_fixture.h"

using namespace Engine;

namespace {

const char* kTinted = R"(#pragma default _Tint 0.0 1.0 0.0 1.0
#ifdef VERTEX
in vec3 in_Position;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }
#endif
#ifdef FRAGMENT
uniform vec4 _Tint;
out vec4 fragColor;
void main() { fragColor = _Tint; }
#endif
)";

}  // namespace

using ShaderTest = RenderTest;

TEST_F(ShaderTest, DefaultPragmasAreReadAndMalformedOnesReported) {
    struct Case {
        const char* line;
        bool valid;
        // Components the line does not give are expected to be 0, as in 0.5 becoming (0.5, 0, 0,
        // 0).
        Vec4 value;
    };
    const Case cases[] = {
        {"#pragma default _A 0.5", true, {0.5f, 0, 0, 0}},
        {"#pragma default _A 1 2 3 4", true, {1, 2, 3, 4}},
        {"  #pragma default _A -1e-1 2", true, {-0.1f, 2, 0, 0}},
        {"#pragma default _A", false, {}},
        {"#pragma default _A 1 x", false, {}},
        {"#pragma default A 1", false, {}},
        {"#pragma default _A 1 2 3 4 5", false, {}},
    };
    for (const Case& c : cases) {
        // Without this, a warning from an earlier malformed line would count against the next
        // case.
        log.Clear();
        Shader* s = Shader::FromSource("Defaults", std::string(c.line) + "\nvoid main() {}\n");
        const Vec4* v = s->DefaultValue(Shader::PropertyToID("_A"));
        EXPECT_EQ(v != nullptr, c.valid) << c.line;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "a default needs a property name"), !c.valid) << c.line;
        // The check above does not end the test, so the pointer may still be null here.
        if (v) {
            EXPECT_EQ(*v, c.value) << c.line;
        }
    }
}

// Sets the value at three levels without removing the earlier ones, so each picture shows which
// level wins: the block over the material, and the material over the shader's default.
TEST_F(ShaderTest, AShaderDefaultDrawsUntilTheMaterialOrABlockSetsTheValue) {
    Camera* cam = MakeCamera();
    MeshRenderer* quad = MakeQuad("Lit");
    quad->sharedMaterials[0]->shader = Shader::FromSource("Tinted", kTinted);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba(0, 1, 0, 1));
    quad->sharedMaterials[0]->SetColor("_Tint", Rgba(1, 0, 0, 1));
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba(1, 0, 0, 1));
    MaterialPropertyBlock block;
    block.SetColor("_Tint", Rgba(0, 0, 1, 1));
    quad->SetPropertyBlock(block, 0);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba(0, 0, 1, 1));
}

TEST_F(ShaderTest, ParticlesDrawThroughTheParticleShaderAssetWithTheMaterialsColour) {
    Camera* cam = MakeCamera();
    GameObject* go = GameObject::Create("Sparks");
    // Kept inactive until all settings and the material are in place, so the system does not start
    // with default values.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    // With no steady emission, the burst below is the sole source of particles, which is why one
    // quad can be expected.
    ps->rateOverTime = 0.0f;
    // Long enough for the particle to be alive in both renderings.
    ps->startLifetime = 10.0f;
    ps->startSpeed = 0.0f;
    ps->startSize = 4.0f;  // one particle covers the view
    ps->shapeEnabled = false;
    ps->bursts.push_back({0.0f, 1, 1, 0.01f});
    auto* r = go->AddComponent<ParticleSystemRenderer>();
    auto* m = Resources::CreateInMemory<Material>();
    m->SetColor("_Color", Rgba(1, 0, 0, 1));
    r->material = m;
    go->SetActive(true);
    // Runs a frame after activation so that the burst has been emitted before the camera renders.
    Frame();
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba(1, 0, 0, 1));
    EXPECT_EQ(r->quadsDrawn(), 1);

    // Editing the asset changes what is drawn: the pass has no shader of its own.
    Shader* asset = Shader::Find("Particle");
    ASSERT_NE(asset, nullptr);
    std::string source = asset->source();
    const std::string body = "fragColor = texture(_MainTex, v_UV) * v_Color * _Color;";
    // The replacement depends on this exact line of the asset. If the asset's wording changes, the
    // test stops here, before replace would throw on a position that was not found.
    ASSERT_NE(source.find(body), std::string::npos);
    // Swaps red and blue, so the unchanged red material must now draw blue.
    source.replace(source.find(body), body.size(), "fragColor = vec4(_Color.b, _Color.g, _Color.r, 1.0);");
    asset->SetSource(source);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba(0, 0, 1, 1));
}

TEST_F(ShaderTest, TheBackendWritesTheVersionLineSoASourceOfItsOwnIsRefused) {
    Shader* own = Shader::FromSource("Own", std::string("#version 330 core\n") + kTinted);
    EXPECT_EQ(own->program(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Shader \"Own\" does not compile: the source has its own #version"));
    // The same word inside a comment must not be refused, so a plain search of the source for it
    // would not do.
    Shader* mentioned = Shader::FromSource(
        "Mentioned", std::string("// no #version here: the backend writes it\n") + kTinted);
    EXPECT_NE(mentioned->program(), nullptr);
}
