#include "support/colouring.h"

#include "tests/engine/render/render_fixture.h"

using namespace Engine;

namespace {

struct FillCase {
    float fill;
    Vec2 uv;
    const char* expect;  // "color", "final", or "cpu" (the CPU copy of the shader decides)
};

class ColouringTest : public RenderTest {};

// The flood from the touched point, through the property block of slot 0, against pixels on the GPU.
TEST_F(ColouringTest, FloodSpreadsFromTheTouchedPoint) {
    Camera* cam = MakeCamera();
    MeshRenderer* quad = MakeQuad("Colouring");
    const Rgba base{0.2f, 0.4f, 0.8f}, fresh{1.0f, 0.9f, 0.1f}, final{0.9f, 0.2f, 0.3f};
    const Vec2 touch{0.2f, 0.3f};

    const FillCase cases[] = {
        {0.0f, {0.2f, 0.3f}, "color"},
        {0.0f, {0.9f, 0.9f}, "color"},  // nothing painted yet
        {0.5f, {0.22f, 0.32f}, "final"},
        {0.5f, {0.95f, 0.95f}, "color"},  // near: settled paint; far: untouched
        {0.5f, {0.55f, 0.55f}, "cpu"},    // around the front
        {1.0f, {0.2f, 0.3f}, "final"},
        {1.0f, {0.99f, 0.99f}, "final"},  // covered everywhere
        {1.0f, {0.01f, 0.99f}, "final"},
        {1.3f, {0.99f, 0.01f}, "final"},  // beyond 1 stays covered
    };
    for (const FillCase& c : cases) {
        MaterialPropertyBlock block;
        quad->GetPropertyBlock(block, 0);
        block.SetColor("_Color", base);
        block.SetColor("_FillColor", fresh);
        block.SetColor("_FinalColor", final);
        block.SetVector("_Touch", {touch.x, touch.y, 0, 0});
        block.SetFloat("_Fill", c.fill);
        quad->SetPropertyBlock(block, 0);
        Texture2D* tex = RenderToTexture(cam);
        // Pixel centres sit half a pixel off the sampled uv.
        const int px = static_cast<int>(c.uv.x * kSize), py = static_cast<int>(c.uv.y * kSize);
        const Vec2 centre{(px + 0.5f) / kSize, (py + 0.5f) / kSize};
        ColouringInputs in{base, fresh, final, touch, c.fill, 1.0f};
        const Rgba cpu = EvaluateColouring(in, centre);
        const std::string what = c.expect;
        SCOPED_TRACE("fill " + std::to_string(c.fill) + " at (" + std::to_string(c.uv.x) + ", " +
                     std::to_string(c.uv.y) + ")");
        if (what == "color") ExpectColorNear(cpu, base, 1e-4f);
        if (what == "final") ExpectColorNear(cpu, final, 1e-4f);
        ExpectColorNear(tex->GetPixel(px, py), cpu, 3.0f / 255.0f);
    }
}

TEST_F(ColouringTest, MidFillShowsFreshPaintAtTheFrontAndOcclusionDarkens) {
    // At the front the paint is still the fill colour, behind it the final colour.
    ColouringInputs in{Rgba::White, Rgba::Blue, Rgba::Red, {0, 0}, 0.5f, 1.0f};
    const float r = 0.5f * (1.41421356f + ColouringShape::kBand);
    const Rgba atFront = EvaluateColouring(in, {r - ColouringShape::kEdge - 0.001f, 0});
    EXPECT_GT(atFront.b, 0.9f);
    ExpectColorNear(EvaluateColouring(in, {0, 0}), Rgba::Red, 1e-4f);

    // "_Occlu" scales the occlusion term; 0 ignores it.
    in.fill = 0.0f;
    ExpectColorNear(EvaluateColouring(in, {0.5f, 0.5f}, 0.5f), Rgba{0.5f, 0.5f, 0.5f}, 1e-4f);
    in.occlusion = 0.0f;
    ExpectColorNear(EvaluateColouring(in, {0.5f, 0.5f}, 0.5f), Rgba::White, 1e-4f);

    // The same on the GPU: vertex colour red carries the occlusion term.
    Camera* cam = MakeCamera();
    MeshRenderer* quad = MakeQuad("Colouring");
    Mesh* dark = Resources::CreateInMemory<Mesh>();
    Mesh* src = Primitives::Quad();
    dark->SetVertices(src->vertices());
    dark->SetNormals(src->normals());
    dark->SetUV(src->uv());
    dark->SetColors(std::vector<Rgba>(src->vertices().size(), Rgba{0.5f, 0.5f, 0.5f}));
    dark->SetTriangles(src->triangles());
    quad->GetComponent<MeshFilter>()->sharedMesh = dark;
    MaterialPropertyBlock block;
    block.SetFloat("_Occlu", 1.0f);
    quad->SetPropertyBlock(block, 0);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba{0.5f, 0.5f, 0.5f}, 3.0f / 255.0f);
    block.SetFloat("_Occlu", 0.0f);
    quad->SetPropertyBlock(block, 0);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba::White, 3.0f / 255.0f);
}

TEST_F(ColouringTest, BlockOverridesMaterialWhichOverridesShaderDefault) {
    Camera* cam = MakeCamera();
    MeshRenderer* quad = MakeQuad("Unlit");
    // Shader default: white.
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba::White);
    quad->sharedMaterial()->SetColor(Rgba::Green);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba::Green);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Rgba::Red);
    quad->SetPropertyBlock(block, 0);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba::Red);
    // GetPropertyBlock replaces the block's contents with the renderer's overrides.
    MaterialPropertyBlock read;
    read.SetFloat("_Other", 3.0f);
    quad->GetPropertyBlock(read, 0);
    EXPECT_FALSE(read.HasProperty("_Other"));
    ExpectColorNear(read.GetColor("_Color"), Rgba::Red, 0.0f);
    // An emptied block hands the colour back to the material.
    quad->SetPropertyBlock(MaterialPropertyBlock(), 0);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba::Green);
}

}  // namespace
