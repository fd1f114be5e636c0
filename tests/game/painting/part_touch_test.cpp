/*
 * Paints parts by direct calls and through the touch manager, and follows the fill frame by frame
 * in the renderer's property block. A press stores the ray, a release starts a fill, and
 * CoroutineHolder steps the fill as frames pass until the surface takes its final colour. The
 * part's colour name changes when the fill starts, the surface's _Color when it ends. Later tests
 * check the menu variant, which takes colours from a palette in place of the painter, the
 * occlusion value and a click list.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/mesh_collider.h"
#include "game/painting/colors_menu.h"
#include "game/painting/object_menu.h"
#include "game/painting/occlusion_shader.h"
#include "game/painting/on_click.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "painting_fixture.h"

using namespace Engine;
using namespace PaintingTesting;

namespace {

constexpr float kDt = 1.0f / 32.0f;  // exact in binary, so a 1 s fill takes exactly 32 steps
// Three distinct points on the quad, so that _Touch tells which tap a fill belongs to.
const Vec2 kA{450, 330}, kB{380, 280}, kC{420, 250};

class PartTouchTest : public PaintingTest {
protected:
    void SetUp() override {
        PaintingTest::SetUp();
        MakePainter();
        Frame(kDt);
        painter->SelectColor("Red");
    }
    static void ExpectUv(const MaterialPropertyBlock& b, Vec2 uv) {
        const Vec4 touch = b.GetVector("_Touch");
        EXPECT_NEAR(touch.x, uv.x, 1e-3f);
        EXPECT_NEAR(touch.y, uv.y, 1e-3f);
        EXPECT_EQ(touch.z, 0.0f);
        EXPECT_EQ(touch.w, 0.0f);
    }
};

// The tap itself makes the first step, so frame n shows n/32 and the 32nd shows 1. The surface is
// still white then: one more frame is needed to end the fill and write the final colour.
TEST_F(PartTouchTest, OneTapFloodsThePartOverOneSecond) {
    PartTouch* part = MakePart("Body");
    EXPECT_EQ(part->CurrentColor(), "White");
    EXPECT_EQ(Block(part).GetColor("_Color"), kWhite);

    Tap(part, kA);
    EXPECT_TRUE(log.Contains("HIT : Body"));
    EXPECT_EQ(part->idTouch, -1);
    ASSERT_TRUE(part->running());
    EXPECT_EQ(part->CurrentColor(), "Red");  // the name changes at once ...
    MaterialPropertyBlock b = Block(part);
    EXPECT_EQ(b.GetColor("_Color"), kWhite);  // ... the surface at the end
    EXPECT_EQ(b.GetColor("_FillColor"), kRed);
    EXPECT_EQ(b.GetColor("_FinalColor"), kRed);
    ExpectUv(b, QuadUv(kA));  // where the finger went down, not where it was lifted
    EXPECT_FLOAT_EQ(b.GetFloat("_Fill"), kDt);

    for (int frame = 2; frame <= 32; ++frame) {
        Frame(kDt);
        b = Block(part);
        EXPECT_FLOAT_EQ(b.GetFloat("_Fill"), frame * kDt) << frame;
        EXPECT_EQ(b.GetColor("_Color"), kWhite) << frame;
    }
    EXPECT_TRUE(part->running());
    Frame(kDt);
    EXPECT_FALSE(part->running());
    EXPECT_EQ(Block(part).GetColor("_Color"), kRed);
    EXPECT_FLOAT_EQ(Block(part).GetFloat("_Fill"), 1.0f);
}

TEST_F(PartTouchTest, QuickTapsHurryTheFillAndQueueExactlyOneMore) {
    PartTouch* part = MakePart("Body");
    Tap(part, kA);  // t = 1/32
    Frame(kDt);     // 2/32
    Tap(part, kB);  // hurries
    EXPECT_TRUE(part->fastForward());
    Frame(kDt);  // 4/32
    // Hurried steps are twice as long here: one frame goes from 2/32 to 4/32.
    EXPECT_FLOAT_EQ(Block(part).GetFloat("_Fill"), 4 * kDt);
    Tap(part, kC);                 // moves the follow-up's point
    painter->SelectColor("Blue");  // chosen before the first fill ends: the follow-up uses it

    // Counting starts at 2 because two frames have run since the first tap. The bound of 200 ends
    // the loop if the fill never does.
    int frame = 2, followUpAt = -1, endAt = -1;
    while (frame < 200 && endAt < 0) {
        Frame(kDt);
        ++frame;
        const MaterialPropertyBlock b = Block(part);
        // Blue was picked after the first fill had taken Red, so the first block with a blue fill
        // belongs to the follow-up; Blue over Red gives Purple.
        if (followUpAt < 0 && b.GetColor("_FillColor") == kBlue) {
            followUpAt = frame;
            EXPECT_EQ(b.GetColor("_Color"), kRed);  // the first fill's end
            EXPECT_EQ(b.GetColor("_FinalColor"), kPurple);
            ExpectUv(b, QuadUv(kC));
            // Listed while the holder walks its list, the follow-up is stepped again in that frame.
            EXPECT_FLOAT_EQ(b.GetFloat("_Fill"), 2 * kDt);
            EXPECT_FALSE(part->fastForward());
        }
        if (!part->running()) endAt = frame;
    }
    // 4/32 + 14 hurried steps reach 1; the next frame ends it and starts the follow-up at 2/32, which
    // then needs 30 more steps and one frame to end.
    EXPECT_EQ(followUpAt, 17);
    EXPECT_EQ(endAt, 17 + 31);
    // Three taps were made, but the third only moved the queued fill, so nothing more may start in
    // these frames.
    Frames(10, kDt);
    EXPECT_FALSE(part->running());
    EXPECT_EQ(part->CurrentColor(), "Purple");
    EXPECT_EQ(Block(part).GetColor("_Color"), kPurple);
}

// A multiplier of 0 would hold a hurried fill still and a negative one would run it backwards, so
// the fill keeps the normal speed instead. The first fill then ends at frame 32 and the follow-up
// at 63, within the 80 frames run here.
TEST_F(PartTouchTest, AHurriedFillEndsEvenWhenItsMultiplierIsNotPositive) {
    for (float multiplier : {0.0f, -2.0f}) {
        SCOPED_TRACE(multiplier);
        PartTouch* part = MakePart("Body");
        part->timeMultiplier = multiplier;
        Tap(part, kA);
        Tap(part, kB);  // hurries
        ASSERT_TRUE(part->fastForward());
        Frames(80, kDt);  // the fill and its follow-up at the normal speed
        EXPECT_FALSE(part->running());
        EXPECT_EQ(part->CurrentColor(), "Red");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "timeMultiplier: ")) << "the designer's value is reported";
        Object::Destroy(part->gameObject());
        Frame(kDt);
    }
}

TEST_F(PartTouchTest, PaintingWithoutARuleKeepsThePartsColour) {
    PartTouch* part = MakePart("Body");
    part->SetColor("Red");
    painter->SelectColor("Green");
    Tap(part, kA);
    // Green over Red has no rule, so the fill spreads in green but the colour left behind is the
    // part's own Red.
    EXPECT_EQ(Block(part).GetColor("_FillColor"), kGreen);
    EXPECT_EQ(Block(part).GetColor("_FinalColor"), kRed);
    Frames(40, kDt);
    EXPECT_EQ(part->CurrentColor(), "Red");
    EXPECT_EQ(Block(part).GetColor("_Color"), kRed);
}

// Hat has a mesh and is swapped, Eyes is tagged NonFill and left out of the fill, and Bare has no
// mesh, so it counts as fillable but keeps its box.
TEST_F(PartTouchTest, CollidersAreSwappedBesideFillableRenderersOnly) {
    GameObject* root = MakeQuad("Hat", {0, 0, 0});
    GameObject* eyes = MakeQuad("Eyes", {0, 0, -0.5f}, root);
    eyes->SetTag("NonFill");
    GameObject* bare = GameObject::Create("Bare");  // a renderer with no mesh to build a collider from
    bare->transform()->SetParent(root->transform(), false);
    bare->AddComponent<MeshRenderer>();
    auto* bareBox = bare->AddComponent<BoxCollider>();
    auto* part = root->AddComponent<PartTouch>();
    part->Init(false);

    ASSERT_EQ(part->rs().size(), 2u);  // Hat, Bare; not Eyes
    EXPECT_EQ(part->rs()[0]->gameObject(), root);
    EXPECT_FALSE(root->GetComponent<BoxCollider>()->enabled());
    auto* mesh = root->GetComponent<MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->sharedMesh().Get(), Primitives::Quad());
    EXPECT_TRUE(bareBox->enabled());
    EXPECT_EQ(bare->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(eyes->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(part->c().size(), 3u);  // every enabled collider: the mesh one, Eyes' box, Bare's box
    EXPECT_FALSE(Block(eyes->GetComponent<Renderer>()).HasProperty("_Color"));

    part->Enabled(true);
    Tap(part, kA);
    Frames(40, kDt);
    EXPECT_EQ(Block(part).GetColor("_Color"), kRed);
    EXPECT_FALSE(Block(eyes->GetComponent<Renderer>()).HasProperty("_Color"));

    // Reverting removes the colliders in use and does not switch the simple one back on; the
    // checks wait a frame for the removal to take effect.
    part->RevertColliders();
    Frame(kDt);
    EXPECT_EQ(root->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(bare->GetComponent<BoxCollider>(), nullptr);
    ASSERT_NE(root->GetComponent<BoxCollider>(), nullptr);  // the disabled simple one stays
    EXPECT_FALSE(root->GetComponent<BoxCollider>()->enabled());

    // A spawned copy gets no colliders and no swap.
    GameObject* copy = MakeQuad("Copy", {10, 0, 0});
    auto* spawned = copy->AddComponent<PartTouch>();
    spawned->Init(true);
    EXPECT_TRUE(spawned->c().empty());
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(Block(spawned).GetColor("_Color"), kWhite);
}

TEST_F(PartTouchTest, CancelledOrMissedPressesDoNotFill) {
    PartTouch* part = MakePart("Body");
    part->OnPress(Pointer(PointerData::TypeEvent::Press, kA));
    part->OnPress(Pointer(PointerData::TypeEvent::Press, kB));  // ignored while one is tracked
    EXPECT_EQ(part->ray().direction, RayAt(kA).direction);
    part->OnRelease(PointerData(PointerData::TypeEvent::Cancel, {0, 0}, 0));
    EXPECT_EQ(part->idTouch, -1);
    part->OnRelease(Pointer(PointerData::TypeEvent::Release, kA));  // nothing tracked any more
    EXPECT_FALSE(part->running());

    // The release here clears the tracked finger although no fill starts, so the part is ready for
    // the next press.
    Tap(part, {5, 5});  // the press ray misses the quad
    EXPECT_FALSE(part->running());
    EXPECT_EQ(part->idTouch, -1);
    EXPECT_EQ(part->CurrentColor(), "White");
}

TEST_F(PartTouchTest, DestroyedPartsEndTheirFillsQuietly) {
    PartTouch* gone = MakePart("Gone", {0, 0, 0});
    PartTouch* kept = MakePart("Kept", {0, 0, 1});
    GameObject* halfRoot = MakeQuad("Half", {0, 0, 2});
    GameObject* child = MakeQuad("HalfChild", {0, 0, 0}, halfRoot);
    auto* half = halfRoot->AddComponent<PartTouch>();
    half->Init(false);
    half->Enabled(true);

    // Filled by direct calls with a default hit, so these two need no press or release; they are
    // launched before Gone is tapped.
    kept->LaunchFilling(RaycastHit());
    half->LaunchFilling(RaycastHit());
    Tap(gone, kA);
    Frames(5, kDt);
    // Gone loses its whole object and Half one of its two renderers while their fills run, so the
    // holder has to drop the one, and the other has to go on with the renderer that is left.
    Object::Destroy(gone->gameObject());  // a scene change mid-fill
    Object::Destroy(child);               // a renderer of a part that stays
    Frames(40, kDt);

    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(CoroutineHolder::enumerators().empty());
    EXPECT_FALSE(kept->running());
    EXPECT_EQ(Block(kept).GetColor("_Color"), kRed);
    EXPECT_FALSE(half->running());
    EXPECT_EQ(half->CurrentColor(), "Red");
    EXPECT_EQ(Block(half).GetColor("_Color"), kRed);

    // Later fills still run to the end.
    PartTouch* later = MakePart("Later", {0, 0, 3});
    Tap(later, kA);
    Frames(40, kDt);
    EXPECT_EQ(Block(later).GetColor("_Color"), kRed);
}

TEST_F(PartTouchTest, ATapThroughTheTouchManagerFloodsThePart) {
    GameObject* tgo = GameObject::Create("Touch");
    tgo->SetActive(false);
    auto* touch = tgo->AddComponent<TouchEventManager>();
    touch->range = TouchEventManager::TouchRange::D3;
    tgo->SetActive(true);
    PartTouch* part = MakePart("Body");
    Frame(kDt);

    InputInjector::TouchBegin(0, kA);
    Frame(kDt);
    EXPECT_EQ(part->idTouch, 0);
    // The finger moves from the first point to the second before it lifts; the fill still starts
    // from the first, because the press fixes the ray.
    InputInjector::TouchMove(0, kB);
    Frame(kDt);
    InputInjector::TouchEnd(0);
    Frame(kDt);
    ASSERT_TRUE(part->running());
    EXPECT_EQ(part->idTouch, -1);
    EXPECT_EQ(touch->OnRelease.Count(), 0u);
    ExpectUv(Block(part), QuadUv(kA));
    Frames(40, kDt);
    EXPECT_EQ(Block(part).GetColor("_Color"), kRed);
    EXPECT_EQ(part->CurrentColor(), "Red");
}

// ---- menu objects, occlusion, OnClick ----

TEST_F(PaintingTest, MenuObjectTakesMenuColoursAndStaysTouchableAfterACancel) {
    auto* menu = GameObject::Create("MenuPalette")->AddComponent<ColorsMenu>();
    menu->colors = {kOrange};
    GameObject* go = MakeQuad("Flower", {0, 0, 0});
    go->SetActive(false);
    auto* flower = go->AddComponent<ObjectMenu>();
    flower->isTouchable = true;
    go->SetActive(true);
    Frame(kDt);
    ASSERT_TRUE(flower->started());
    EXPECT_EQ(Block(flower).GetColor("_Color"), kOrange);
    EXPECT_NE(go->GetComponent<MeshCollider>(), nullptr);

    flower->OnPress(Pointer(PointerData::TypeEvent::Press, kA));
    // The cancel must also clear the tracked finger: a press is ignored while another is tracked,
    // and the tap further down has to get through.
    flower->OnRelease(PointerData(PointerData::TypeEvent::Cancel, {0, 0}, 0));
    EXPECT_FALSE(flower->running());
    EXPECT_TRUE(flower->Enabled());
    EXPECT_EQ(flower->idTouch, -1);

    menu->colors = {kBlue};
    Tap(flower, kA);
    ASSERT_TRUE(flower->running());
    EXPECT_EQ(Block(flower).GetColor("_FillColor"), kBlue);
    // No painter is made in this test and nothing is mixed: Blue over Orange ends as plain Blue.
    EXPECT_EQ(Block(flower).GetColor("_FinalColor"), kBlue);
    Frames(40, kDt);
    EXPECT_EQ(Block(flower).GetColor("_Color"), kBlue);

    menu->colors = {kGreen};
    // Unfolding picks a new colour and writes it to the surface at once, with no fill.
    flower->Unfold();
    EXPECT_EQ(Block(flower).GetColor("_Color"), kGreen);
}

TEST_F(PaintingTest, OcclusionIsWrittenOnlyWhenItChanges) {
    GameObject* go = GameObject::Create("Shadowed");
    auto* r = go->AddComponent<MeshRenderer>();
    auto* occ = go->AddComponent<OcclusionShader>();
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_Occlu"), 1.0f);
    occ->occlusion = 0.5f;
    // Setting the field does not write by itself; the value goes out with the next frame.
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_Occlu"), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_Occlu"), 0.5f);

    MaterialPropertyBlock other = Block(r);  // someone else writes the slot: unchanged, so left alone
    other.SetFloat("_Occlu", 0.25f);
    r->SetPropertyBlock(other, 0);
    // The field is still 0.5, as last written, so the component sees no change and the foreign
    // 0.25 stays.
    Frames(3);
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_Occlu"), 0.25f);

    occ->SetEnabled(false);
    Frame();
    EXPECT_FALSE(occ->running());
    occ->SetEnabled(true);
    // If each enable started its own sequence, two would run after this toggle; the list size of 1
    // below shows that there is one.
    occ->SetEnabled(false);
    occ->SetEnabled(true);  // toggled within one frame: one sequence keeps following
    Frame();
    occ->occlusion = 0.75f;
    Frame();
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_Occlu"), 0.75f);
    EXPECT_EQ(CoroutineHolder::enumerators().size(), 1u);
    Object::Destroy(go);
    // After the object is destroyed its sequence must leave the holder's list within two frames.
    Frames(2);
    EXPECT_TRUE(CoroutineHolder::enumerators().empty());
}

TEST_F(PaintingTest, OnClickFiresItsListWhenPressed) {
    auto* click = GameObject::Create("Button3D")->AddComponent<OnClick>();
    int fired = 0;
    click->onPress.AddListener([&fired] { ++fired; });
    // The listener runs inside the call, so no frame is needed before the count is read.
    click->OnPress(PointerData());
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(click->Enabled());
}

}  // namespace
