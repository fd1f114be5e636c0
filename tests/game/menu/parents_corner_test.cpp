// The parents' corner with the game's data: the gate's sum in the parent's words and its keys' size, each
// setting stored and back after a restart (the sound switches really silence), deleting every photo only
// after two confirmations, saving the photos for the family, starting one world again, the play-time
// limit's goodnight, and the address of a link no program opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/settings.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/flow/corner_settings.h"
#include "game/flow/game_mode.h"
#include "game/flow/play_time_limit.h"
#include "game/menu/corner_button.h"
#include "game/photos/album.h"
#include "game/photos/photo_export.h"
#include "game/save/colouring_save.h"
#include "game/shared_copy/transition/transition.h"
#include "tests/game/menu/menu_screen_fixture.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/dialog_box/dialog_box.h"
#include "toolkit/misc/utc_date.h"
#include "toolkit/popup/parental_check_manager.h"
#include "toolkit/translation/translation_asset.h"

using namespace Engine;
using namespace StudioWorbel;
using namespace StudioWorbel::WorbelColors;

namespace {
// Plays the parents' corner as a parent would: from the menu's button through the gate's year and
// sum, into the corner's window and on to its settings, pressing real buttons and reading labels,
// files and stored values back. Time is simulated in frames of 1/30 s, so a wait is written as a
// count of frames. The stored settings, the muted sound groups, the link handler and the data
// folder outlive a scene, so the fixture sets them before each test and puts them back afterwards.
// Window and button pointers are looked up again after a scene load, because they belong to the
// scene that was loaded.
constexpr float kDt = 1.0f / 30.0f;
}

// Adds the gate and the settings window to the menu helpers. The helpers build on each other:
// OpenSettings needs the menu loaded, PassGate needs the gate on screen, and Type needs its keypad
// to be there.
class ParentsCornerTest : public MenuScreenTest {
protected:
    void SetUp() override {
        // Its own data folder: photos and saves are deleted here.
        dataDir = std::filesystem::temp_directory_path() / ("worbel-corner-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        // The store is closed before the folder changes and emptied after the base set-up, so what
        // is emptied is the store in dataDir and not one left open from before.
        StoredSettings::Close();
        Application::SetPersistentDataPath(dataDir.string());
        MenuScreenTest::SetUp();
        Application::ResetQuitRequest();
        Application::SetSystemLanguage(SystemLanguage::English);
        StoredSettings::DeleteAll();
        // The gate judges a typed birth year against today, so the day is pinned: 1985 then passes
        // and 2020 to 2022 fail whenever the tests run.
        Tools::UtcDate::SetToday(Tools::UtcDate{2026, 200});
        UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must go before the fixture does. Failures still
        // waiting are taken out too, or the next test would show a notice for them.
        UrlOpener::SetHandler(nullptr);
        UrlOpener::TakeFailures();
        AudioSource::SetGroupMuted(AudioGroup::Music, false);
        AudioSource::SetGroupMuted(AudioGroup::Sounds, false);
        Application::ResetQuitRequest();
        Application::ClearSystemLanguage();
        StoredSettings::DeleteAll();
        EngineTest::TearDown();
        // Runs after the engine's own teardown and before the folder is deleted, so that the store
        // is not open on files that are being removed.
        StoredSettings::Close();
        Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir);
    }
    static GameObject* Keys() { return GameObject::Find("ParentalCheck/Panel/Window/Keys"); }
    // Presses one key per character, each found by its digit as the button's name. The result of
    // ButtonAt is used unchecked, so the keypad must exist when this is called.
    void Type(const std::string& digits) {
        for (char c : digits) ButtonAt(Keys(), std::string(1, c))->Press();
    }
    // Answers both steps of the gate. The sum is read after the ten frames that bring the second
    // step up, and its digits go in through the same keys as the year. Settle then gives the
    // corner's window 40 frames to take the gate's place.
    void PassGate() {
        Type("1985");
        Frames(10, kDt);
        Type(std::to_string(Tools::ParentalCheckManager::Instance()->sum().answer()));
        Settle();
    }
    // From the menu's button through the gate into the corner's settings window.
    GameObject* OpenSettings() {
        // The gate opens here, and PassGate leaves the corner's window showing. Callers get null
        // when the settings button is not found, and Shown(null) is false, so their first check
        // fails instead of a crash.
        ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
        PassGate();
        Button* settings = ButtonAt(Window("ParentsCorner"), "Window/Content/Row2/Settings");
        if (!settings) return nullptr;
        settings->Press();
        Frames(2, kDt);
        return Window("ParentsSettings");
    }
    static std::string LabelOf(Button* b) {
        const Text* t = b ? b->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }

    std::filesystem::path dataDir;
    std::vector<std::string> opened;
};

TEST_F(ParentsCornerTest, TheSumIsWrittenInTheParentsWordsAndTheKeysStayBig) {
    struct Case {
        SystemLanguage lang;
        const char* ten;  // the word the table gives for 10
    } cases[] = {
        {SystemLanguage::English, "ten"}, {SystemLanguage::French, "dix"}, {SystemLanguage::Japanese, "十"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kSystemLanguageNames[static_cast<size_t>(c.lang)]);
        // The language is set before the menu loads, so the menu and the gate are both built in
        // it.
        CornerSettings::SetLanguage(c.lang);
        Load("Menu");
        ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
        Type("1985");
        Frames(10, kDt);
        auto* check = Tools::ParentalCheckManager::Instance();
        ASSERT_EQ(check->step(), 2);
        const std::string question = check->sumQuestion->text;
        // Looks for each of the ten digits in turn, as a number written in figures would contain
        // at least one of them.
        for (char digit = '0'; digit <= '9'; ++digit)
            EXPECT_EQ(question.find(digit), std::string::npos) << question << ": the sum is in words";
        EXPECT_NE(question, "") << question;
        // The numbers' words of this language are in the question.
        auto* table = Tools::TranslationAsset::LoadBuiltIn();
        // The category index is looked up once and used both for the entry's position and for its
        // text, so the two must come from the same table.
        const int cat = table->IndexOfCategory("Parents");
        const auto& entries = table->Categories()[static_cast<size_t>(cat)];
        // The English word is the entry's key, and GetText gives that entry in the active
        // language. For 10 it takes en[9], "ten", which becomes "dix" in French. The list covers 1
        // to 20, so both terms of the sum must lie in that range.
        const auto word = [&](int n) {
            static const char* en[] = {"one",     "two",       "three",    "four",     "five",
                                       "six",     "seven",     "eight",    "nine",     "ten",
                                       "eleven",  "twelve",    "thirteen", "fourteen", "fifteen",
                                       "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
            return *table->GetText(cat, entries.IndexOfEntry(en[n - 1]));
        };
        // Shows that the table really switched language. Without it, the two searches below could
        // pass with the words of the wrong one.
        EXPECT_EQ(word(10), c.ten);
        EXPECT_NE(question.find(word(check->sum().a)), std::string::npos) << question;
        EXPECT_NE(question.find(word(check->sum().b)), std::string::npos) << question;
        EXPECT_EQ(check->sumQuestion->fontPath, table->GetActiveFont()) << "drawn in the language's font";
        // Closes the gate and lets it settle, so the next language starts from a menu without an
        // open check.
        PressKey("escape", kDt);
        Settle();
    }
    // Keys a tenth of the short side in every shape, portrait included.
    CornerSettings::SetLanguage(SystemLanguage::English);
    // A device turned while the game runs, too: the menu loaded in one shape, the check shown in another.
    Load("Menu");
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    // Portrait comes first and again last, after the wide shapes, so a layout that adapts one way
    // but does not return is caught.
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}, std::pair{1024, 768},
                        std::pair{1560, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        Frames(2, kDt);
        // For 720x1280 the least size is 72 pixels, and for 1024x768 it is 76.8. The half pixel
        // taken off below allows for rounding.
        const float least = 0.1f * static_cast<float>(std::min(w, h));
        for (int d = 0; d <= 9; ++d) {
            // The key's coloured face, the part that looks like the key.
            Transform* face = ButtonAt(Keys(), std::to_string(d))->transform()->Find("Face");
            ASSERT_NE(face, nullptr);
            const Rect r = face->gameObject()->GetComponent<RectTransform>()->worldRect();
            EXPECT_GE(r.width, least - 0.5f) << d;
            EXPECT_GE(r.height, least - 0.5f) << d;
            EXPECT_GE(r.x, -0.5f) << d;
            EXPECT_LE(r.x + r.width, w + 0.5f) << d;
        }
    }
    // The loop ended in portrait, and that size would otherwise stay after this test.
    Screen::SetSize(1280, 720);
}

TEST_F(ParentsCornerTest, TheShippedGateLocksAfterThreeWrongEntriesAndShowsThePadlock) {
    Load("Menu");
    // Opens the gate at its first step. The wrong years below are all typed there, so the sum is
    // not reached until the lock has run out.
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    auto* check = Tools::ParentalCheckManager::Instance();
    EXPECT_TRUE(check->askSum) << "the game asks the sum after the year";
    Ref<GameObject> padlock = check->lockPicture;
    ASSERT_TRUE(padlock);
    ASSERT_NE(check->wrongSound.Get(), nullptr);
    EXPECT_EQ(check->wrongSound->group, AudioGroup::Sounds) << "the sound switch silences it";
    for (const char* year : {"2020", "2021"}) {
        Type(year);
        Frames(10, kDt);
    }
    // Two wrong years leave the keypad open; the lock falls on the third and not before.
    EXPECT_FALSE(padlock->activeInHierarchy());
    Type("2022");
    Frames(10, kDt);
    EXPECT_TRUE(padlock->activeInHierarchy());
    EXPECT_FALSE(ButtonAt(Keys(), "1")->IsInteractable());
    // Closed and opened again from the menu, the keypad is still locked.
    PressKey("escape", kDt);
    // The lock belongs to the check and not to one showing of its window, or closing and reopening
    // the gate would be a way around the wait.
    Settle();
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    Frames(2, kDt);
    EXPECT_TRUE(padlock->activeInHierarchy());
    // Ten seconds, on top of the frames spent closing and reopening. By then the padlock is gone,
    // and the full gate can be passed from the year on.
    Frames(10 * 30, kDt);
    EXPECT_FALSE(padlock->activeInHierarchy());
    PassGate();
    EXPECT_TRUE(Shown(Window("ParentsCorner")));
}

TEST_F(ParentsCornerTest, EachSettingIsStoredAndComesBackAfterARestart) {
    Load("Menu");
    GameObject* settings = OpenSettings();
    ASSERT_TRUE(Shown(settings));
    // The settings take the corner's place instead of lying over it.
    EXPECT_FALSE(Shown(Window("ParentsCorner")));
    Button* language = ButtonAt(settings, "Window/Content/Row1/Language");
    Button* music = ButtonAt(settings, "Window/Content/Row1/Music");
    Button* sounds = ButtonAt(settings, "Window/Content/Row1/Sounds");
    Button* limit = ButtonAt(settings, "Window/Content/Row2/PlayTime");
    ASSERT_TRUE(language && music && sounds && limit);
    // The defaults: the device's language, sound on, no limit.
    EXPECT_EQ(LabelOf(language), "Language: English");
    EXPECT_EQ(LabelOf(music), "Music: on");
    EXPECT_EQ(LabelOf(sounds), "Sounds: on");
    EXPECT_EQ(LabelOf(limit), "Play time: no limit");
    // Showing the defaults stores nothing: without the key the device's language decides, so a
    // later change of that language still counts.
    EXPECT_FALSE(StoredSettings::HasKey(CornerSettings::LANGUAGE));
    EXPECT_EQ(CornerSettings::PlayLimitMinutes(), 0);

    // One press moves to the next language, stores it and applies it, with no frame needed in
    // between, as the labels below are read straight away.
    language->Press();
    EXPECT_EQ(StoredSettings::GetString(CornerSettings::LANGUAGE), "French");
    EXPECT_EQ(LabelOf(language), "Langue : Français");
    EXPECT_EQ(LabelOf(music), "Musique : oui") << "every label speaks the new language at once";
    EXPECT_EQ(
        GameObject::Find("MenuUI")->transform()->Find("ParentsCorner/Label")->GetComponent<Text>()->text,
        "Parents");
    music->Press();
    sounds->Press();
    // Two presses go from no limit to 30 minutes. The value is kept in minutes, which is how it is
    // read back after the restart.
    limit->Press();
    limit->Press();
    EXPECT_EQ(LabelOf(music), "Musique : non");
    EXPECT_EQ(LabelOf(limit), "Temps de jeu : 30 min");
    EXPECT_TRUE(AudioSource::IsGroupMuted(AudioGroup::Music));
    EXPECT_TRUE(AudioSource::IsGroupMuted(AudioGroup::Sounds));

    // A restart: a new process starts with the device's language and sound on, then reads the store.
    runtime.reset();
    // Closing the store makes the values read below come from what was written to disk, and not
    // from what this process still holds in memory.
    StoredSettings::Close();
    Application::SetSystemLanguage(SystemLanguage::English);
    // The mutes are static and survive the runtime, so they are cleared by hand. Otherwise the
    // checks after ApplyStored would pass even if it did nothing.
    AudioSource::SetGroupMuted(AudioGroup::Music, false);
    AudioSource::SetGroupMuted(AudioGroup::Sounds, false);
    runtime = std::make_unique<Runtime>();
    // Applied before a scene is loaded, so the first menu after a restart already has the stored
    // language and sound.
    CornerSettings::ApplyStored();
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::French);
    EXPECT_TRUE(AudioSource::IsGroupMuted(AudioGroup::Music));
    EXPECT_TRUE(AudioSource::IsGroupMuted(AudioGroup::Sounds));
    EXPECT_EQ(CornerSettings::PlayLimitMinutes(), 30);
    Load("Menu");
    // The earlier settings pointer died with the old runtime, so the window is reached afresh
    // through the gate.
    settings = OpenSettings();
    ASSERT_TRUE(Shown(settings));
    EXPECT_EQ(LabelOf(ButtonAt(settings, "Window/Content/Row1/Language")), "Langue : Français");
    EXPECT_EQ(LabelOf(ButtonAt(settings, "Window/Content/Row1/Sounds")), "Sons : non");
    // Switched back on, the sounds are heard again; a language the table lacks is never applied.
    ButtonAt(settings, "Window/Content/Row1/Sounds")->Press();
    EXPECT_FALSE(AudioSource::IsGroupMuted(AudioGroup::Sounds));
    // The unknown name is written straight into the store, past the button. StoredLanguage then
    // reports no choice at all, the same as when nothing was stored.
    StoredSettings::SetString(CornerSettings::LANGUAGE, "Klingon");
    EXPECT_FALSE(CornerSettings::StoredLanguage().has_value());
}

TEST_F(ParentsCornerTest, TheSwitchesSilenceWhatPlaysInTheirGroup) {
    // One second of a constant 0.5 in mono. Played in a loop it has no silent stretch, so a peak
    // of zero can only come from the mute.
    AudioClip* clip = AudioClip::Create("tone", std::vector<float>(48000, 0.5f), 1, 48000);
    ASSERT_NE(clip, nullptr);
    auto play = [&](AudioGroup group) {
        GameObject* go = GameObject::Create(group == AudioGroup::Music ? "Music" : "Sound");
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->group = group;
        source->Play();
        return source;
    };
    // Takes the largest absolute sample of a 2048 block from the mixer, so the tests hear the
    // result and do not just read a flag.
    auto loudness = [] {
        float peak = 0.0f;
        for (float v : AudioSystem::Current()->MixForTest(2048)) peak = std::max(peak, std::abs(v));
        return peak;
    };
    AudioSource* music = play(AudioGroup::Music);
    Frame();
    ASSERT_GT(loudness(), 0.001f);
    CornerSettings::SetMusic(false);
    // No frame runs between the switch and the mix, so the mute must act at once. The peak is
    // compared with exactly zero, because a muted source adds nothing, not merely something faint.
    EXPECT_EQ(loudness(), 0.0f) << "music off silences the music";
    // The music is already off, so any loudness from here on must come from this source.
    AudioSource* sound = play(AudioGroup::Sounds);
    Frame();
    EXPECT_GT(loudness(), 0.001f) << "sounds stay on";
    CornerSettings::SetSounds(false);
    EXPECT_EQ(loudness(), 0.0f);
    // A source started while its group is off stays silent; switched on, both play again.
    play(AudioGroup::Sounds);
    Frame();
    EXPECT_EQ(loudness(), 0.0f);
    CornerSettings::SetMusic(true);
    CornerSettings::SetSounds(true);
    EXPECT_GT(loudness(), 0.001f);
    // A muted source keeps playing unheard, which is why switching the groups on needs no new call
    // to Play.
    EXPECT_TRUE(music->isPlaying() && sound->isPlaying());
}

TEST_F(ParentsCornerTest, DeletingEveryPhotoIsConfirmedTwiceAndStartingAWorldAgainErasesItsSave) {
    // The files are written before the menu loads, so the album and the save are there when the
    // settings window is first built.
    const std::filesystem::path album = Album::Path();
    std::filesystem::create_directories(album);
    const std::vector<std::string> photos{"0a1b2c3d-0000-4000-8000-000000000001.png",
                                          "0a1b2c3d-0000-4000-8000-000000000002.png"};
    for (const std::string& p : photos) std::ofstream(album / p) << "png";
    std::ofstream(album / "notes.txt") << "not a photo";
    // One saved world is enough to tell the reset buttons apart: Forest has something to erase and
    // Farm does not.
    ColouringState state;
    state.world = "Forest";
    ASSERT_TRUE(ColouringSave::Write(state));

    Load("Menu");
    GameObject* settings = OpenSettings();
    Button* erase = ButtonAt(settings, "Window/Content/Row2/DeletePhotos");
    ASSERT_NE(erase, nullptr);
    auto photosLeft = [&] {
        int n = 0;
        // Adds 1 for each file that still exists, so 2 means untouched and 0 means all gone.
        for (const std::string& p : photos) n += std::filesystem::exists(album / p);
        return n;
    };
    erase->Press();
    EXPECT_EQ(LabelOf(erase), "Delete every photo?");
    // Left alone, the question goes away: the next tap only asks again.
    Frames(200, kDt);
    EXPECT_EQ(LabelOf(erase), "Delete all photos");
    // The unanswered question lapsed after 200 frames, about 6.7 s, so the count starts over: this
    // press asks, the next asks again, and the third deletes.
    erase->Press();
    erase->Press();
    EXPECT_EQ(LabelOf(erase), "Really? They cannot come back");
    // Two presses in, nothing has been deleted yet; the files go on the third press alone.
    EXPECT_EQ(photosLeft(), 2);
    erase->Press();
    EXPECT_EQ(photosLeft(), 0);
    EXPECT_EQ(LabelOf(erase), "Photos deleted");
    EXPECT_TRUE(std::filesystem::exists(album / "notes.txt")) << "only the game's own photos go";
    EXPECT_TRUE(Shown(settings)) << "a setting never closes the window";

    Button* forest = ButtonAt(settings, "Window/Content/Row3/ResetForest");
    Button* farm = ButtonAt(settings, "Window/Content/Row3/ResetFarm");
    ASSERT_TRUE(forest && farm);
    EXPECT_TRUE(forest->IsInteractable());
    EXPECT_FALSE(farm->IsInteractable()) << "nothing to start again";
    forest->Press();
    // Starting a world again takes one press. It removes the save file, and the button turns
    // itself off because nothing is left to erase.
    EXPECT_FALSE(std::filesystem::exists(ColouringSave::Path("Forest")));
    EXPECT_FALSE(forest->IsInteractable());
}

TEST_F(ParentsCornerTest, SavingThePhotosCopiesEachOnceIntoThePicturesFolder) {
    namespace fs = std::filesystem;
    const fs::path album = Album::Path();
    fs::create_directories(album);
    // Two photos taken a minute apart (any bytes after the signature: saving does not decode them), a
    // file that only has a photo's name, and something else.
    const std::string png = "\x89PNG\r\n\x1a\n";
    const std::vector<std::pair<std::string, std::string>> photos{
        {"0a1b2c3d-0000-4000-8000-000000000001.png", png + "first"},
        {"0a1b2c3d-0000-4000-8000-000000000002.png", png + "second"}};
    // Both times lie in the past and one minute apart. The export names a copy by its photo's
    // time, so the two get different names.
    const auto t0 = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (size_t i = 0; i < photos.size(); ++i) {
        std::ofstream(album / photos[i].first, std::ios::binary) << photos[i].second;
        fs::last_write_time(album / photos[i].first, t0 + std::chrono::minutes(i));
    }
    // It passes for a photo by its name, so it counts in the total, but its bytes lack the PNG
    // signature and it is refused when its turn comes.
    std::ofstream(album / "0a1b2c3d-0000-4000-8000-000000000003.png") << "no png at all";
    std::ofstream(album / "notes.txt") << "not a photo";
    const fs::path home = std::getenv("HOME");
    const fs::path saved = home / "Pictures" / "Worbel Colors";
    // Maps each file name to its contents, so a single comparison checks names, bytes and the
    // number of copies. With the error code, a missing folder gives an empty map instead of an
    // exception.
    auto savedFiles = [&] {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(saved, ec))
            files[e.path().filename().string()] = ReadAllText(e.path()).value_or("<unreadable>");
        return files;
    };

    Load("Menu");
    GameObject* settings = OpenSettings();
    Button* save = ButtonAt(settings, "Window/Content/Row2/SavePhotos");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->IsInteractable());
    EXPECT_EQ(LabelOf(save), "Save the photos");

    // Where the folder cannot be made, the parent is told and nothing is lost.
    fs::create_directories(saved.parent_path());
    // A plain file standing where the folder should be makes creating the folder fail, without
    // touching any permissions.
    std::ofstream(saved) << "in the way";
    save->Press();
    Frames(3, kDt);
    EXPECT_EQ(LabelOf(save), "The photos could not be saved");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Photos: " + photos[0].first + " was not saved"));
    // With the obstacle gone the same button tries again, so a failed attempt must not leave it
    // stuck.
    fs::remove(saved);

    // A photo or so per frame, counted on the label.
    save->Press();
    // The press itself copies nothing; the work is done in the frames after it. The total is 3
    // because the file without a signature is counted until it is looked at.
    EXPECT_EQ(LabelOf(save), "Saving photos: 0 of 3");
    // Three frames are enough for the three files, and the label then moves from the count to the
    // result.
    Frames(3, kDt);
    EXPECT_EQ(LabelOf(save), "Saved in ~/Pictures/Worbel Colors");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Photos saved: 2 in " + saved.string()));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Photos: " + photos[1].first + " saved as " + saved.string() + "/"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "0a1b2c3d-0000-4000-8000-000000000003.png is no PNG file"));
    // Builds the expected names from the same times. The file clock may count from another
    // starting point than the system clock, so a time is converted before it becomes a time_t for
    // FileName.
    std::map<std::string, std::string> expected;
    for (size_t i = 0; i < photos.size(); ++i) {
        const auto written = std::chrono::system_clock::to_time_t(
            std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                fs::file_time_type::clock::to_sys(t0 + std::chrono::minutes(i))));
        expected[PhotoExport::FileName(written)] = photos[i].second;
    }
    EXPECT_EQ(savedFiles(), expected) << "named by the time taken, with the album's bytes";
    // rfind from position 0 returns 0 only when the name starts with this text. It pins the
    // visible form of the name, which the comparison above takes from FileName on both sides.
    EXPECT_EQ(expected.begin()->first.rfind("Worbel Colors 20", 0), 0u) << expected.begin()->first;
    // Again: nothing copied twice; in French the label says it in French.
    ButtonAt(settings, "Window/Content/Row1/Language")->Press();
    EXPECT_EQ(LabelOf(save), "Enregistrées dans ~/Pictures/Worbel Colors");
    // The same photos give the same names, so a second run that copied again under other names
    // would show up as extra entries in the map.
    save->Press();
    Frames(3, kDt);
    EXPECT_EQ(savedFiles(), expected);
    EXPECT_EQ(fs::file_size(album / photos[0].first), photos[0].second.size()) << "the album keeps its own";

    // With the album emptied from the same window, there is nothing to save.
    Button* erase = ButtonAt(settings, "Window/Content/Row2/DeletePhotos");
    // The three presses are the two questions and the deletion. The save button, in the same
    // window, must follow without the window being reopened.
    for (int i = 0; i < 3; ++i) erase->Press();
    EXPECT_FALSE(save->IsInteractable());
    EXPECT_EQ(savedFiles(), expected) << "what was saved stays";
}

TEST_F(ParentsCornerTest, WhenPlayTimeIsUpTheChildFinishesTheObjectThenGoodnightUntilAParentComes) {
    CornerSettings::SetPlayLimitMinutes(15);
    Load("Forest");
    auto mode = GameMode::Instance();
    // Waits for a colouring to begin, with up to 20 simulated seconds for the level's opening. The
    // limit is only interesting here once there is an object to finish.
    ASSERT_TRUE(StepUntil([&] { return mode->currentState() == GameMode::States::Paint; }, 20.0f, kDt));
    // Time runs out in the middle of a colouring: the level stays.
    StoredSettings::SetFloat(PlayTimeLimit::PLAYED, 15 * 60 - 2.0f);
    Frames(150, kDt);
    EXPECT_TRUE(PlayTimeLimit::TimeIsUp());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), std::string("Forest"));
    // The scene's name alone would not show a change that has begun but not finished, so the
    // transition is checked too.
    EXPECT_FALSE(Transition::Instance()->loading);
    // The object finished, the level goes home.
    GameObject* finish = nullptr;
    // Takes a Finish button that is active now, since other objects may carry the same name while
    // hidden or have no button.
    for (GameObject* go : Runtime::Current().AllObjects())
        if (go->name() == "Finish" && go->GetComponent<Button>() && go->activeInHierarchy()) finish = go;
    ASSERT_NE(finish, nullptr);
    finish->GetComponent<Button>()->Press();
    // Waits for the menu to be active and for the transition to be over, as the goodnight is
    // looked for right afterwards.
    ASSERT_TRUE(StepUntil(
        [] {
            return SceneManager::GetActiveScene()->name() == std::string("Menu") &&
                   !Transition::Instance()->loading;
        },
        20.0f, kDt));
    Frames(5, kDt);
    Ref<GameObject> night = GameObject::Find("Goodnight");
    ASSERT_TRUE(night);
    EXPECT_TRUE(night->activeInHierarchy());
    // A restart keeps it.
    Load("Menu");
    Frames(2, kDt);
    // The menu was loaded anew, so the goodnight is found again. It is showing because the time
    // played is in the store and not in the scene.
    night = GameObject::Find("Goodnight");
    ASSERT_TRUE(night);
    // A parent passes the check from the goodnight's own button: the corner opens, the goodnight ends.
    ButtonAt(night.Get(), "ParentsCorner")->Press();
    PassGate();
    EXPECT_TRUE(Shown(Window("ParentsCorner")));
    // The goodnight closes in the frames after the gate is passed. The time played starts again
    // from zero, so less than a second is on the count here.
    Frames(2, kDt);
    EXPECT_FALSE(night->activeInHierarchy());
    EXPECT_FALSE(PlayTimeLimit::TimeIsUp());
    EXPECT_LT(PlayTimeLimit::Played(), 1.0f);
}

TEST_F(ParentsCornerTest, TheCountGoesOnAcrossScenesAndNoLimitCountsNothing) {
    Load("Menu");
    // Without a limit the time is not counted at all, so a limit set later starts from zero and
    // does not charge the child for these ten seconds.
    Frames(300, kDt);  // ten seconds, no limit
    EXPECT_EQ(PlayTimeLimit::Played(), 0.0f);
    CornerSettings::SetPlayLimitMinutes(15);
    Frames(330, kDt);
    // 330 frames are 11 s. The wide margin accepts 4.9 to 15.1, so this checks that time is being
    // counted and not its exact value.
    EXPECT_NEAR(PlayTimeLimit::Played(), 10.0f, 5.1f);
    const float before = PlayTimeLimit::Played();
    Load("Forest");
    Frames(300, kDt);
    // Load and the frames after it add about 12 s, and more than 4 of them must show. The count
    // goes on from its earlier value instead of starting over with the scene.
    EXPECT_GT(PlayTimeLimit::Played(), before + 4.0f);
    // About 23 s of the 900 s have been used, so no goodnight may appear yet.
    EXPECT_FALSE(GameObject::Find("Goodnight"));
}

TEST_F(ParentsCornerTest, ALinkNoProgramOpenedShowsItsAddressToCopy) {
    Load("Menu");
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    PassGate();
    GameObject* corner = Window("ParentsCorner");
    ASSERT_TRUE(Shown(corner));
    // No opener at all: nothing on the PATH can start.
    UrlOpener::SetHandler(nullptr);
    const char* oldPath = std::getenv("PATH");
    // Copied into a string because setenv may make the pointer from getenv invalid.
    const std::string keep = oldPath ? oldPath : "";
    // Points at a folder inside dataDir that was not made, so no program can be found, whatever is
    // installed on the machine.
    setenv("PATH", (dataDir / "no-programs").c_str(), 1);
    ButtonAt(corner, "Window/Content/Row1/Message")->Press();
    // Put back straight after the press, so that nothing later in the process runs with the empty
    // search path.
    setenv("PATH", keep.c_str(), 1);
    Frames(2, kDt);
    Ref<GameObject> notice = GameObject::Find("ParentsLinkNotice");
    ASSERT_TRUE(notice) << "the parent is told";
    EXPECT_EQ(notice->transform()->Find("Window/Address")->GetComponent<Text>()->text,
              "support@worbel.example");
    // Its close button, or the back key, hides it; the corner stays.
    PressKey("escape", kDt);
    // The back key closes the topmost thing alone: the notice goes and the corner beneath it stays
    // open.
    EXPECT_FALSE(notice->activeInHierarchy());
    EXPECT_TRUE(Shown(corner));
    // An opener that starts but fails (no browser set up) is told the same way, a moment later.
    UrlOpener::ReportFailure("https://worbel.example");
    // The failure is picked up in a later frame. The same notice object comes back, now with the
    // new address in place of the old one.
    Frames(2, kDt);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->transform()->Find("Window/Address")->GetComponent<Text>()->text,
              "https://worbel.example");
    ButtonAt(notice.Get(), "Window/Close")->Press();
    EXPECT_FALSE(notice->activeInHierarchy());
}

// On a tablet (4:3, 1180x820), a narrow phone and turned upright, every button of the grown-ups' windows
// is on the screen: the settings window is wider than a 16:9 height leaves room for on those shapes.
TEST_F(ParentsCornerTest, TheGrownUpsWindowsFitEveryScreenShape) {
    // Steps one window through the shapes and checks all four edges of its buttons. A failed
    // ASSERT in here leaves the lambda and not the test, so the second window is still checked.
    const auto fits = [&](GameObject* window) {
        ASSERT_NE(window, nullptr);
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1180, 820}, std::pair{1024, 768},
                            std::pair{2360, 1640}, std::pair{1560, 720}, std::pair{720, 1280}}) {
            SCOPED_TRACE(window->name() + " at " + std::to_string(w) + "x" + std::to_string(h));
            Screen::SetSize(w, h);
            // The layout follows the new size within these frames; rectangles read earlier could
            // still belong to the previous shape.
            Frames(2, kDt);
            const std::vector<Button*> buttons = window->GetComponentsInChildren<Button>();
            // Without a least number, a window with no buttons would pass, since the loop below
            // would have nothing to check.
            ASSERT_GE(buttons.size(), 5u);
            for (Button* b : buttons) {
                const Rect r = b->GetComponent<RectTransform>()->worldRect();
                EXPECT_GE(r.x, -0.5f) << b->name();
                EXPECT_GE(r.y, -0.5f) << b->name();
                EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << b->name();
                EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << b->name();
            }
        }
        // Ends in landscape again, so the next window is opened and pressed from the same shape as
        // the first.
        Screen::SetSize(1280, 720);
        Frames(2, kDt);
    };
    Load("Menu");
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    PassGate();
    GameObject* corner = Window("ParentsCorner");
    // The corner is measured before its settings button is pressed, because the settings window
    // then takes its place.
    fits(corner);
    ButtonAt(corner, "Window/Content/Row2/Settings")->Press();
    Frames(2, kDt);
    fits(Window("ParentsSettings"));
}
