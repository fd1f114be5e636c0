// The play modes: panels per mode, the mode buttons, the gallery closing under a mode button, and users
// that must never create a reaction manager.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "game/photos/galerie.h"
#include "game/reactions/button_repeatable.h"
#include "game/reactions/reaction_button.h"
#include "game/reactions/reaction_touch.h"
#include "reactions_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace ReactionTesting;
using MiscTest::Fired;
using MiscTest::MakeAnimated;

namespace {

// Builds mode buttons whose select and deselect animations sit on separate animators, so a test
// can ask with Fired which of the two has played.
class ReactionModes : public ReactionsTest {
protected:
    struct ModeButton {
        ReactionButton* button = nullptr;
        Animator* select = nullptr;
        Animator* deselect = nullptr;
    };

    // The button sets itself up in the next frame, when a default button also clicks itself.
    // Callers therefore run a frame between making buttons and clicking them, and the action and
    // default flag are filled in before it.
    ModeButton MakeButton(const std::string& name, Action action, bool isDefault = false) {
        ModeButton b;
        b.select = MakeAnimated(name + "Select");
        b.deselect = MakeAnimated(name + "Deselect");
        GameObject* go = GameObject::Create(name);
        go->AddComponent<ButtonRepeatable>();
        b.button = go->AddComponent<ReactionButton>();
        b.button->action = action;
        b.button->defaultButton = isDefault;
        b.button->onClick.item = b.select->gameObject();
        b.button->onClick.trigger = "Go";
        b.button->onDeselect.item = b.deselect->gameObject();
        b.button->onDeselect.trigger = "Go";
        return b;
    }
    // Presses the button directly, without a touch, so the new mode can be checked right after the
    // call with no frame in between.
    static void Click(const ModeButton& b) { b.button->button->Press(); }
};

TEST_F(ReactionModes, EachModeShowsItsPanelAndTheSameModeAgainChangesNothing) {
    MakeReactions();
    EXPECT_EQ(reactions->CurrentAction(), Action::None);
    struct Case {
        Action action;
        bool controls, viewerShown;
    };
    // Camera and Viewer appear twice so that each is entered from two different modes. Each row
    // also shows that the panel of the mode before it is closed again, as when Camera is followed
    // by Viewer.
    const Case cases[] = {{Action::Camera, true, false}, {Action::Viewer, false, true},
                          {Action::Touch, false, false}, {Action::Camera, true, false},
                          {Action::Throw, false, false}, {Action::Viewer, false, true},
                          {Action::None, false, false}};
    for (const Case& c : cases) {
        const std::string name = Reactions::ActionName(c.action);
        SCOPED_TRACE(name);
        log.Clear();
        reactions->SetCurrentAction(c.action);
        EXPECT_EQ(reactions->CurrentAction(), c.action);
        EXPECT_EQ(photoControls->activeSelf(), c.controls);
        EXPECT_EQ(viewer->activeSelf(), c.viewerShown);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Selected : " + name));

        // Asking for the current mode again touches nothing.
        log.Clear();
        // The panel is flipped by hand to a state that the mode would never give it. In Camera
        // mode the controls are hidden here and must stay hidden; a repeated request that applied
        // the mode again would show them.
        photoControls->SetActive(!c.controls);
        reactions->SetCurrentAction(c.action);
        EXPECT_FALSE(log.Contains("Selected"));
        EXPECT_EQ(photoControls->activeSelf(), !c.controls);
        // Puts the panel back, so the next case starts from what the current mode really shows.
        photoControls->SetActive(c.controls);
    }
}

TEST_F(ReactionModes, TheManagerRunsOnlyInTheFinalViewAndPlaysItsShowAndHide) {
    Animator* show = MakeAnimated("Show");
    Animator* hide = MakeAnimated("Hide");
    // Built by hand instead of with MakeReactions, which runs a frame before it returns. The
    // triggers have to be in place before that first frame, as it is the one that plays the hide
    // animation.
    auto* manager = GameObject::Create("Reactions")->AddComponent<Reactions>();
    manager->onShow.item = show->gameObject();
    manager->onShow.trigger = "Go";
    manager->onHide.item = hide->gameObject();
    manager->onHide.trigger = "Go";
    Frame();
    // Registering outside the final view disables it, which plays the hide animation.
    EXPECT_FALSE(manager->enabled());
    EXPECT_TRUE(Fired(hide));
    EXPECT_FALSE(Fired(show));
    EnterFinalView();
    EXPECT_TRUE(manager->enabled());
    EXPECT_TRUE(Fired(show));
    EXPECT_EQ(Reactions::Existing(), manager);
}

TEST_F(ReactionModes, AModeButtonSelectsItsModeAndTheOldOneIsDeselectedAFrameLater) {
    MakeReactions();
    EnterFinalView();
    ModeButton touch = MakeButton("Touch", Action::Touch);
    // Throw is the default, so it is selected without a click and gives the test an old mode to
    // leave.
    ModeButton toss = MakeButton("Throw", Action::Throw, /*isDefault=*/true);
    Frame();  // set-up: the default button clicks itself
    EXPECT_EQ(reactions->CurrentAction(), Action::Throw);
    EXPECT_TRUE(Fired(toss.select));

    Click(touch);
    EXPECT_EQ(reactions->CurrentAction(), Action::Touch);
    EXPECT_TRUE(Fired(touch.select));
    // The old button notices the change of mode only when its wait runs in the next frame, so its
    // deselect animation can't have played yet.
    EXPECT_FALSE(Fired(toss.deselect));
    Frame();
    EXPECT_TRUE(Fired(toss.deselect));
    EXPECT_FALSE(Fired(touch.deselect));

    // Pressing the current mode's button only cancels the pending scene presses.
    TouchTesting::TouchProbe* pending = Probe("Pending", {0, 0, 0});
    // The finger goes down and stays down, which leaves the probe with a press that has no release
    // yet.
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    ASSERT_EQ(pending->presses.size(), 1u);
    // The select animator has already fired once and could not show a second run, so a new one
    // takes its place. The stored animator is cleared as well, so that the old one isn't kept
    // beside the new item.
    Animator* again = MakeAnimated("Again");
    touch.button->onClick.item = again->gameObject();
    touch.button->onClick.animator = nullptr;
    log.Clear();
    Click(touch);
    ASSERT_EQ(pending->releases.size(), 1u);
    // The release must be a cancel, since targets react to a normal one and the player only
    // pressed a button.
    EXPECT_EQ(pending->releases[0].type, PointerData::TypeEvent::Cancel);
    EXPECT_FALSE(log.Contains("Selected"));
    EXPECT_FALSE(Fired(again));
    Frames(3);
    EXPECT_FALSE(Fired(touch.deselect));
}

TEST_F(ReactionModes, ADeselectWaitEndsWithItsButton) {
    MakeReactions();
    EnterFinalView();
    ModeButton touch = MakeButton("Touch", Action::Touch);
    Frame();
    Click(touch);
    ASSERT_EQ(reactions->CurrentAction(), Action::Touch);
    // The button goes away while its wait for a new mode is still open. The manager lives on and
    // the mode changes afterwards, which would end that wait and play the animation. The deselect
    // animator is an object of its own, so it can still be asked.
    Object::Destroy(touch.button->gameObject());  // the level is left
    Frame();
    reactions->SetCurrentAction(Action::Throw);
    Frames(2);
    EXPECT_FALSE(Fired(touch.deselect)) << "nothing is played for a button that is gone";
}

// Adds a data folder on disk for tests that need an album. The process id in its name keeps test
// programs that run at the same time apart.
class ReactionsWithAlbum : public ReactionModes {
protected:
    void SetUp() override {
        ReactionModes::SetUp();
        dataDir = std::filesystem::temp_directory_path() / ("worbel_reactions_" + std::to_string(::getpid()));
        // Process ids are used again over time, so a folder left by a run that broke off is
        // removed before the path is set.
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir.string());
    }
    void TearDown() override {
        Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir);
        ReactionModes::TearDown();
    }
    void AddPhoto(const std::string& name) {
        ASSERT_TRUE(EnsureDirectory(Galerie::AlbumPath()));
        // 4 by 4 pixels of four bytes each, 64 bytes in all.
        const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        ASSERT_TRUE(WriteAllBytesAtomic(Galerie::AlbumPath() + name,
                                        ImageCodec::EncodePNG(rgba.data(), 4, 4, false)));
    }
    std::filesystem::path dataDir;
};

TEST_F(ReactionsWithAlbum, AModeButtonPressedWhileTheGalleryIsOpenSelectsThatMode) {
    // The photo is written before the gallery exists, so that the gallery finds it. An empty one
    // would close itself as soon as the viewer opens.
    AddPhoto("00000000-0000-4000-8000-000000000001.png");  // a name the shutter writes
    MakeReactions();
    // The gallery sits on the viewer, so it is disabled whenever the viewer is hidden.
    Galerie* gallery = viewer->AddComponent<Galerie>();
    gallery->GO_galerie = viewer;
    EnterFinalView();
    ModeButton photo = MakeButton("Photo", Action::Camera);
    ModeButton look = MakeButton("Look", Action::Viewer);
    Frame();
    Click(look);
    ASSERT_EQ(reactions->CurrentAction(), Action::Viewer);
    ASSERT_TRUE(gallery->isActiveAndEnabled());

    // Choosing Camera hides the viewer, and that disables the gallery in the middle of the change.
    // A gallery that closes in Viewer mode sets the mode to None, so this must not overwrite the
    // mode just chosen.
    Click(photo);
    EXPECT_EQ(reactions->CurrentAction(), Action::Camera);
    EXPECT_TRUE(photoControls->activeSelf());
    EXPECT_FALSE(viewer->activeSelf());
    // Gives the deselect waits time to run. Only the button of the mode that was left may play; a
    // detour through None would have deselected the photo button too.
    Frames(2);
    EXPECT_EQ(reactions->CurrentAction(), Action::Camera);
    EXPECT_FALSE(Fired(photo.deselect));
    EXPECT_TRUE(Fired(look.deselect));

    // Closing the gallery by itself (from the viewer mode) still goes back to None.
    Click(look);
    ASSERT_TRUE(gallery->isActiveAndEnabled());
    // The viewer is hidden directly rather than by a change of mode, so the gallery itself has to
    // reset the mode.
    viewer->SetActive(false);
    EXPECT_EQ(reactions->CurrentAction(), Action::None);
}

TEST_F(ReactionsWithAlbum, ShowingAnEmptyGalleryClosesItAndGoesBackToNone) {
    MakeReactions();
    viewer->AddComponent<Galerie>()->GO_galerie = viewer;
    // The viewer starts hidden, so that selecting the mode is what enables the gallery.
    viewer->SetActive(false);
    EnterFinalView();
    reactions->SetCurrentAction(Action::Viewer);
    // There is no photo, so the gallery closes while SetCurrentAction is still running. The mode
    // is back at None when the call returns, without a frame in between.
    EXPECT_EQ(reactions->CurrentAction(), Action::None);
    EXPECT_FALSE(viewer->activeSelf());
}

TEST_F(ReactionsWithAlbum, ItsUsersNeverCreateAReactionManager) {
    // A deselect wait that outlives its manager.
    MakeReactions();
    EnterFinalView();
    ModeButton touch = MakeButton("Touch", Action::Touch);
    Frame();
    Click(touch);
    // The click has left the button waiting for the mode to change. The frames below let that wait
    // run with no manager to ask, and it must end without making a new one.
    Object::Destroy(reactions->gameObject());
    Frames(2);
    EXPECT_EQ(Reactions::Existing(), nullptr);

    // A gallery disabled, and a reaction target released, with no manager at all.
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<Galerie>();
    // Disabling the gallery normally resets the mode, so this path has to cope with finding no
    // manager.
    panel->SetActive(false);
    GameObject* tree = GameObject::Create("Tree");
    tree->AddComponent<BoxCollider>();
    tree->AddComponent<ReactionTouch>();
    Frame();
    Tap();
    Frames(2);
    EXPECT_EQ(Reactions::Existing(), nullptr);
    // Existing() reports only the manager known to the class, so the scene is searched as well for
    // one that was created on the side.
    EXPECT_TRUE(All<Reactions>().empty());
}

}  // namespace
