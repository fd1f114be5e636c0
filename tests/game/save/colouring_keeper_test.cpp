// The kept colouring of a world: a half-coloured Forest comes back after a restart with the camera flying
// to the object being painted; a finished world and every kind of broken save start fresh with one line;
// a writer killed at any moment never leaves a save that loads wrong.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "game/camera/camera_manned.h"
#include "game/camera/cinematic_camera.h"
#include "game/flow/game_mode.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/save/colouring_keeper.h"
#include "game/save/colouring_save.h"
#include "game/sequence/object_color.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

// Frame length handed to every wait in these tests.
constexpr float kDt = 1.0f / 30.0f;

// Runs the engine against a data folder of its own, so saves can be read, replaced and damaged on
// disk. Restart swaps the runtime for a new one, which ends the scene: object pointers taken
// before it must not be used after it.
class KeptColouring : public EngineTest {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so tests running side by side do not
        // see each other's saves. The path is set before the engine starts, so the runtime finds
        // this folder from the beginning.
        dataDir = std::filesystem::temp_directory_path() /
                  ("worbel_keeper_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir.string());
        EngineTest::SetUp();
    }
    void TearDown() override {
        // The order matters: a quitting keeper saves once more, so the engine goes down while the
        // path still points here, and the folder is deleted last.
        EngineTest::TearDown();
        Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir);
    }
    // The app quits (its keeper saves once more) and starts again; `between` runs while it is down.
    void Restart(const std::function<void()>& between = {}) {
        // The old runtime must be gone before `between` runs; otherwise the save made on quitting
        // would overwrite what `between` puts on disk.
        runtime.reset();
        if (between) between();
        runtime = std::make_unique<Runtime>();
    }
    // Opens the world and waits for its opening flight to end in Paint (the mode's state may still say
    // Paint from the run before, so the fresh "Start Painting" line is what counts).
    bool OpenForestUntilPaint() {
        // Taken before the load, so lines from earlier visits still in the log do not end the wait
        // at once.
        const int before = Lines("Start Painting ");
        SceneManager::LoadScene("Forest");
        return StepUntil([&] { return Lines("Start Painting ") > before; }, 15.0f, kDt);
    }
    static ObjectColor* Named(const std::string& name) {
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name() == name) return root->GetComponent<ObjectColor>();
        return nullptr;
    }
    // Fills a part without touch input: the colour is selected first because the fill uses it, and
    // an empty hit stands in for the touched point. `part` must be a valid index into touches().
    static void Paint(ObjectColor* object, size_t part, const std::string& color) {
        Painter::Instance()->SelectColor(color);
        object->touches()[part]->LaunchFilling(RaycastHit());
    }
    // Counts the log lines that begin with `start`; rfind with position 0 can match nowhere else.
    int Lines(const std::string& start) {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.text.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

    std::filesystem::path dataDir;
};

TEST_F(KeptColouring, AHalfColouredWorldContinuesWhereItStoppedAndTheCameraFliesToTheCurrentObject) {
    ASSERT_TRUE(OpenForestUntilPaint());
    ObjectColor* first = ObjectColor::Current();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->gameObject()->name(), "Object1");
    Paint(first, 0, "Red");
    Paint(first, 1, "Blue");
    first->Finish();
    ASSERT_TRUE(StepUntil([] { return GameMode::Instance()->currentState() == GameMode::States::Paint; },
                          10.0f, kDt));
    ObjectColor* second = ObjectColor::Current();
    ASSERT_EQ(second->gameObject()->name(), "Object2");
    Paint(second, 1, "Yellow");
    Paint(second, 1, "Blue");  // over yellow: a mix
    const std::string mixed = second->touches()[1]->CurrentColor();
    EXPECT_NE(mixed, "Yellow") << "painting over a painted part changes it";
    const Vec3 secondStop = [] {
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name() == "Pose2") return root->transform()->position();
        return Vec3{};
    }();

    // What the last fill left on disk is what a kill leaves: that, not the save made when quitting, is
    // what the next start reads.
    const std::string afterFill = *ReadAllText(ColouringSave::Path("Forest"));
    Restart([&] { ASSERT_TRUE(WriteAllTextAtomic(ColouringSave::Path("Forest"), afterFill)); });
    log.Clear();
    ASSERT_TRUE(OpenForestUntilPaint());
    EXPECT_EQ(Lines("Colouring of Forest continues: 1 of 6 objects finished, painting Object2"), 1);
    ObjectColor* again = ObjectColor::Current();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject()->name(), "Object2");
    EXPECT_TRUE(again->WasActivated());
    EXPECT_EQ(again->touches()[1]->CurrentColor(), mixed);
    EXPECT_EQ(again->touches()[0]->CurrentColor(), "White");
    ObjectColor* done = Named("Object1");
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsFinished());
    EXPECT_EQ(done->touches()[0]->CurrentColor(), "Red");
    EXPECT_EQ(done->touches()[1]->CurrentColor(), "Blue");
    EXPECT_LT(Vec3::Distance(CameraManned::MainCamera()->transform()->position(), secondStop), 0.05f)
        << "the opening flight ends at the current object's stop";

    // Finishing the rest erases the save: the next visit starts fresh.
    again->Finish();
    for (int left = 4; left > 0; --left) {
        ASSERT_TRUE(StepUntil([] { return GameMode::Instance()->currentState() == GameMode::States::Paint; },
                              10.0f, kDt));
        ObjectColor::Current()->Finish();
    }
    Frames(5, kDt);
    EXPECT_FALSE(std::filesystem::exists(ColouringSave::Path("Forest")));
    Restart();
    log.Clear();
    ASSERT_TRUE(OpenForestUntilPaint());
    EXPECT_EQ(ObjectColor::Current()->gameObject()->name(), "Object1");
    EXPECT_EQ(Lines("Colouring of Forest starts fresh: no save"), 1);
}

TEST_F(KeptColouring, BrokenOldOrForeignSavesStartFreshWithOneLine) {
    ASSERT_TRUE(OpenForestUntilPaint());
    Paint(ObjectColor::Current(), 0, "Red");
    const std::string good = *ReadAllText(ColouringSave::Path("Forest"));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    ColouringState foreign;
    foreign.world = "Forest";
    foreign.current = "Object1";
    foreign.objects.push_back({"Dragon", false, {}});
    ColouringState badColour;
    badColour.world = "Forest";
    badColour.current = "Object1";
    badColour.objects.push_back({"Object1", false, {{"Body", "Plaid"}}});
    ColouringState hugeName;  // a colour name of a megabyte must not become a megabyte of log
    hugeName.world = "Forest";
    hugeName.current = "Object1";
    hugeName.objects.push_back({"Object1", false, {{"Body", std::string(1000000, 'q')}}});
    ColouringState skipped;  // the second object finished, the first not
    skipped.world = "Forest";
    skipped.current = "Object1";
    skipped.objects.push_back({"Object2", true, {}});

    struct Case {
        const char* what;
        std::function<void()> write;
        const char* reason;
    };
    const std::filesystem::path path = ColouringSave::Path("Forest");
    auto text = [&](std::string content) {
        return [&, content] { ASSERT_TRUE(WriteAllTextAtomic(path, content)); };
    };
    const Case cases[] = {
        {"truncated", text(good.substr(0, good.size() / 2)), "unreadable"},
        {"empty", text(""), "unreadable"},
        {"binary noise", text(std::string("\x89PNG\r\n\x1a\n\0\0", 10)), "unreadable"},
        {"older version", text(replaced("\"version\": 1", "\"version\": 0")), "saved by version 0"},
        {"flipped colour", text(replaced("\"Red\"", "\"Rex\"")), "damaged"},
        {"another file", text(R"({"format": "something else", "version": 1})"), "not a colouring save"},
        {"unknown object", [&] { ColouringSave::Write(foreign); }, "the scene has no object \"Dragon\""},
        {"unknown colour", [&] { ColouringSave::Write(badColour); }, "the palette has no colour \"Plaid\""},
        {"finished out of order", [&] { ColouringSave::Write(skipped); }, "its finished objects are not"},
        {"huge colour name", [&] { ColouringSave::Write(hugeName); }, "the palette has no colour \"qqq"},
        {"over a megabyte", text(good + std::string(1u << 20, ' ')), "the save is larger than the 1048576"},
        {"a FIFO", [&] { std::filesystem::remove(path), ::mkfifo(path.c_str(), 0600); },  // no freeze
         "the save is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(c.write);
        log.Clear();
        ASSERT_TRUE(OpenForestUntilPaint());
        EXPECT_EQ(Lines("Colouring of Forest starts fresh: " + std::string(c.reason)), 1) << [&] {
            std::string all;
            for (const LogLine& l : log.Lines()) all += l.text + "\n";
            return all;
        }();
        EXPECT_EQ(Lines("Colouring of Forest"), 1);
        for (const LogLine& l : log.Lines()) EXPECT_LT(l.text.size(), 1000u) << l.text.substr(0, 100);
        ObjectColor* current = ObjectColor::Current();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->gameObject()->name(), "Object1");
        for (const auto& part : current->touches()) EXPECT_EQ(part->CurrentColor(), "White");
    }
}

// A child process writes saves as fast as it can and is killed at random moments: afterwards the save
// reads back as one complete state the writer wrote (every part of it the same generation), never as a mix.
TEST_F(KeptColouring, AWriterKilledAtAnyMomentLeavesASaveThatLoadsWhole) {
    std::mt19937 random(7);
    EnsureDirectory(dataDir / "saves");
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int generation = 0;; ++generation) {
                ColouringState s;
                s.world = "Forest";
                s.current = "Object" + std::to_string(generation);
                for (int o = 0; o < 40; ++o) {
                    SavedObject object{"Object" + std::to_string(o), false, {}};
                    for (int p = 0; p < 6; ++p)
                        object.parts.push_back({"Part" + std::to_string(p), s.current});
                    s.objects.push_back(object);
                }
                ColouringSave::Write(s);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 40));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string why;
        std::optional<ColouringState> back = ColouringSave::Read("Forest", why);
        if (!back) {
            EXPECT_EQ(why, "no save") << "round " << round;
            continue;
        }
        ASSERT_EQ(back->objects.size(), 40u);
        for (const SavedObject& o : back->objects)
            for (const SavedPart& p : o.parts) ASSERT_EQ(p.color, back->current) << "round " << round;
    }
    auto leftovers = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir / "saves"))
            if (entry.path().filename() != "Forest.json") names.push_back(entry.path().filename());
        return names;
    };
    EXPECT_LE(leftovers().size(), 12u) << "at most one temporary per kill";
    // The next start sweeps the dead writers' temporaries; one of a running writer (here: this process)
    // and files that are not temporaries of a save stay.
    const std::string live = ".Forest.json.tmp-" + std::to_string(::getpid()) + "-999";
    ASSERT_TRUE(WriteAllTextAtomic(dataDir / "saves" / live, "busy"));
    ASSERT_TRUE(WriteAllTextAtomic(dataDir / "saves" / "notes.txt", "mine"));
    ASSERT_TRUE(OpenForestUntilPaint());
    std::vector<std::string> left = leftovers();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{live, "notes.txt"}));
}

// A "saves" that links out of the data folder is neither written nor read: the child colours on with one
// warning, nothing lands in the other folder, and a stale save there is not resumed.
TEST_F(KeptColouring, ASavesFolderLinkedOutOfTheDataFolderKeepsTheColouringInMemory) {
    const std::filesystem::path outside = dataDir.string() + "-outside";
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    ASSERT_TRUE(OpenForestUntilPaint());
    Paint(ObjectColor::Current(), 0, "Red");
    const std::string stale = *ReadAllText(ColouringSave::Path("Forest"));
    Restart([&] {
        std::filesystem::remove_all(dataDir / "saves");
        ASSERT_TRUE(WriteAllTextAtomic(outside / "Forest.json", stale));
        std::filesystem::create_symlink(outside, dataDir / "saves");
    });
    log.Clear();
    ASSERT_TRUE(OpenForestUntilPaint());
    EXPECT_EQ(Lines("Colouring of Forest starts fresh: the saves folder"), 1);
    ObjectColor* current = ObjectColor::Current();
    Paint(current, 0, "Blue");
    Paint(current, 1, "Red");
    EXPECT_EQ(current->touches()[0]->CurrentColor(), "Blue") << "the colouring goes on in memory";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Colouring of Forest could not be saved (the saves folder"));
    EXPECT_EQ(*ReadAllText(outside / "Forest.json"), stale) << "nothing written through the link";
    std::filesystem::remove(dataDir / "saves");
    runtime.reset();
    std::filesystem::remove_all(outside);
}

}  // namespace
