// Broken and hostile data files, one table per loader: each case must fail with the exact kind of error,
// name the file, object path and field, leave nothing loaded, and leave the process running.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_builder.h"
#include "engine/platform/application.h"
#include "engine/platform/data_file.h"
#include "recorder.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace TestSupport {
// A data asset with the usual field kinds.
class HostileRecord : public DataAsset {
    ENGINE_OBJECT(HostileRecord, DataAsset)
public:
    // A record inside a list. A fault in the second one is reported as items[1] with the field
    // name after it.
    struct Item {
        std::string label;
        float weight = 0.0f;
        template <class V>
        void Fields(V& v) {
            // The text given to v is the key in the JSON and the name in error messages, where a
            // misspelt "wieght" is matched to "weight".
            v("label", label);
            v("weight", weight);
        }
    };
    int count = 0;
    uint8_t level = 0;
    float speed = 0.0f;
    Rgba tint;
    std::vector<Item> items;
    template <class V>
    void Fields(V& v) {
        // The base's fields are visited first, and the keys below are added to them.
        Base::Fields(v);
        v("count", count);
        v("level", level);
        v("speed", speed);
        v("tint", tint);
        v("items", items);
    }
};
ENGINE_REGISTER(HostileRecord) {}
}  // namespace TestSupport

namespace {

// One row of a loader's table. Expect compares kind, file, objectPath and field for equality,
// while message just has to occur somewhere in the error's message. The objectPath is a
// std::string because deep cases compute it with NamePath; the other expected texts point to
// literals that outlive the row.
struct Case {
    const char* what;
    std::string text;
    LoadErrorKind kind;
    const char* file;          // expected LoadError::file
    std::string objectPath;    // expected LoadError::objectPath
    const char* field;         // expected LoadError::field
    const char* message = "";  // a part of the message, when it matters
};

// Builds its text in loops instead of by recursion, so 200000 levels cost the test no stack. The
// levels count the repeats of open around inner: Nest(2, "[", "", "]") is [[]]. With an object as
// inner, the result is levels + 1 objects deep.
std::string Nest(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// "n/n/n" for three levels.
std::string NamePath(int levels, const std::string& name) {
    // The path starts with one name, so levels of 0 and 1 give the same result.
    std::string path = name;
    for (int i = 1; i < levels; ++i) path += "/" + name;
    return path;
}

// The objects are pasted in unchecked, so a caller can pass several separated by commas, or broken
// ones.
std::string Scene(const std::string& objects) {
    return "{\"objects\": [" + objects + "]}";
}
// Wraps the fields in an object named X with one Recorder component, which is why the cases that
// get as far as these fields expect the object path X and a field beginning with "Recorder.". A
// comma stands before the fields, so they must hold at least one key.
std::string Recorder(const std::string& fields) {
    return "{\"name\": \"X\", \"components\": [{\"type\": \"Recorder\", " + fields + "}]}";
}

class HostileData : public EngineTest {
protected:
    // Runs `load` on every case; it must throw the case's LoadError and leave no object behind.
    template <class Load>
    void Expect(const std::vector<Case>& cases, Load load) {
        // The cases are independent: a mismatch is recorded under the case's name and the loop
        // goes on. The handler catches LoadError and nothing else, so a loader that throws another
        // type breaks off the whole test.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Taken anew for each case, since objects that the test itself loaded are already
            // alive. A loader that fails half-way has to take down what it had built by then.
            const size_t live = ObjectTable::LiveCount();
            try {
                load(c);
                // ADD_FAILURE does not leave the function, so the live count is still compared
                // after a case that was accepted.
                ADD_FAILURE() << "accepted";
            } catch (const LoadError& e) {
                EXPECT_EQ(e.kind, c.kind) << e.what();
                EXPECT_EQ(e.file, c.file) << e.what();
                EXPECT_EQ(e.objectPath, c.objectPath) << e.what();
                EXPECT_EQ(e.field, c.field) << e.what();
                EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
            }
            EXPECT_EQ(ObjectTable::LiveCount(), live) << "something of the broken file was kept";
        }
    }
};

TEST_F(HostileData, Scenes) {
    // A template whose child is the same template again. The scene that uses it has no fault of
    // its own, so the cycle is expected in templates/Self.json at the object Self, not in the
    // scene file.
    Resources::RegisterText("templates/Self",
                            R"({"object": {"name": "Self", "children": [{"template": "templates/Self"}]}})");
    // The path handed to BuildSceneText comes back as LoadError::file. It is also the file that
    // the scene name "Hostile" stands for in the second half of the test, so one table serves
    // both.
    const char* f = "scenes/Hostile.json";
    // Depth has two limits. The 100000 objects and 200000 brackets expect no object path, and the
    // former a line number, so they are stopped in the text. The 250 named objects get further:
    // the 201st breaks the limit of 200, so the path holds the 200 names above it. Numbers fail in
    // two ways as well: 1e400 is beyond a double and is quoted as written, while 1e30 is a valid
    // double that no int can hold. A name of the wrong type leaves the object path empty.
    const std::vector<Case> cases = {
        {"syntax", "{\"objects\": [", LoadErrorKind::Syntax, f, "", "", "not valid JSON"},
        {"number overflow", Scene(Recorder("\"value\": 1e400")), LoadErrorKind::OutOfRange, f, "X",
         "Recorder.value", "got 1e400"},
        {"number overflow in a vector", Scene("{\"name\": \"X\", \"position\": [0, -1e400, 0]}"),
         LoadErrorKind::OutOfRange, f, "X", "position[1]", "got -1e400"},
        {"number overflow as a name", Scene("{\"name\": 2e999}"), LoadErrorKind::WrongType, f, "", "name",
         "got a number too large"},
        {"zero scale", Scene("{\"name\": \"X\", \"scale\": 0}"), LoadErrorKind::OutOfRange, f, "X", "scale",
         "a scale must not be zero"},
        {"flat scale", Scene("{\"name\": \"P\", \"children\": [{\"name\": \"X\", \"scale\": [1, 0, 1]}]}"),
         LoadErrorKind::OutOfRange, f, "P/X", "scale", "a scale must not be zero"},
        {"not an object", "[1, 2]", LoadErrorKind::WrongType, f, "", "", "got a list"},
        {"extra top-level key", "{\"objects\": [], \"object\": 1}", LoadErrorKind::UnknownKey, f, "",
         "object"},
        {"children 100000 deep", Scene(Nest(100000, "{\"children\": [", "{}", "]}")), LoadErrorKind::TooDeep,
         f, "", "", "line 1"},
        {"children 250 deep", Scene(Nest(250, "{\"name\": \"n\", \"children\": [", "{}", "]}")),
         LoadErrorKind::TooDeep, f, NamePath(200, "n"), "", "objects nest more than 200 levels"},
        {"array 200000 deep in a field", Scene(Recorder("\"label\": " + Nest(200000, "[", "", "]"))),
         LoadErrorKind::TooDeep, f, "", ""},
        {"name is a number", Scene("{\"name\": 5}"), LoadErrorKind::WrongType, f, "", "name",
         "expected a string, got a whole number"},
        {"misspelt field", Scene(Recorder("\"valeu\": 3")), LoadErrorKind::UnknownKey, f, "X",
         "Recorder.valeu", "no such field of Recorder; did you mean value?"},
        {"misspelt object key", Scene("{\"name\": \"X\", \"positon\": [0, 0, 0]}"), LoadErrorKind::UnknownKey,
         f, "X", "positon", "did you mean position?"},
        {"int too large", Scene(Recorder("\"value\": 99999999999999")), LoadErrorKind::OutOfRange, f, "X",
         "Recorder.value"},
        {"1e30 into an int", Scene(Recorder("\"value\": 1e30")), LoadErrorKind::OutOfRange, f, "X",
         "Recorder.value"},
        {"fraction into an int", Scene(Recorder("\"value\": 2.5")), LoadErrorKind::OutOfRange, f, "X",
         "Recorder.value"},
        {"wrong type", Scene(Recorder("\"value\": \"seven\"")), LoadErrorKind::WrongType, f, "X",
         "Recorder.value", "expected a whole number, got a string"},
        {"layer far out of range", Scene("{\"name\": \"X\", \"layer\": 99999999999}"),
         LoadErrorKind::OutOfRange, f, "X", "layer"},
        {"layer 32", Scene("{\"name\": \"X\", \"layer\": 32}"), LoadErrorKind::OutOfRange, f, "X", "layer"},
        {"zero quaternion", Scene("{\"name\": \"X\", \"rotation\": [0, 0, 0, 0]}"), LoadErrorKind::OutOfRange,
         f, "X", "rotation"},
        {"text in a vector", Scene("{\"name\": \"X\", \"position\": [1, \"a\", 3]}"),
         LoadErrorKind::WrongType, f, "X", "position[1]"},
        {"unknown component", Scene("{\"name\": \"X\", \"components\": [{\"type\": \"Nope\"}]}"),
         LoadErrorKind::UnknownName, f, "X", "components[0]"},
        {"missing id", Scene(Recorder("\"peer\": \"#ghost\"")), LoadErrorKind::Missing, f, "X",
         "Recorder.peer"},
        {"unknown operation",
         Scene("{\"name\": \"X\", \"id\": \"x\", \"components\": [{\"type\": \"Recorder\"}, {\"type\": "
               "\"EventHolder\", "
               "\"onClick\": [{\"target\": \"#x\", \"component\": \"Recorder\", \"method\": \"Ad\", \"int\": "
               "1}]}]}"),
         LoadErrorKind::UnknownName, f, "X", "EventHolder.onClick[0]", "no operation \"Ad\""},
        {"template containing itself", Scene("{\"name\": \"A\", \"template\": \"templates/Self\"}"),
         LoadErrorKind::Cycle, "templates/Self.json", "Self", "template",
         "templates/Self \u2192 templates/Self"},
        {"misspelt camera field",
         Scene("{\"name\": \"Cam\", \"components\": [{\"type\": \"Camera\", \"fieldOfVeiw\": 50}]}"),
         LoadErrorKind::UnknownKey, f, "Cam", "Camera.fieldOfVeiw",
         "no such field of Camera; did you mean fieldOfView?"},
        {"negative mask",
         Scene("{\"name\": \"Cam\", \"components\": [{\"type\": \"Camera\", \"cullingMask\": -5}]}"),
         LoadErrorKind::OutOfRange, f, "Cam", "Camera.cullingMask"},
        {"enum value 99",
         Scene("{\"name\": \"Cam\", \"components\": [{\"type\": \"Camera\", \"clearFlags\": 99}]}"),
         LoadErrorKind::OutOfRange, f, "Cam", "Camera.clearFlags", "99 is not a value"},
    };
    // The returned roots are dropped, since a case that returns at all has already failed.
    Expect(cases, [&](const Case& c) { SceneManager::BuildSceneText(c.text, f); });

    // Through the scene manager: reported once with the file and field, and the current scene stays.
    SceneManager::RegisterSceneText("Good", Scene("{\"name\": \"Good\"}"));
    // A valid scene is loaded first, to show below that a failed load does not take it down.
    SceneManager::LoadScene("Good");
    Frame();
    for (const Case& c : cases) {
        // Registering again under the same name replaces the text of the case before, so one scene
        // name is enough for the whole table.
        SceneManager::RegisterSceneText("Hostile", c.text);
        // Without this, an error logged for an earlier case with the same file would pass for this
        // one's.
        log.Clear();
        // The error does not reach the test as an exception here. The outcome is read after a
        // frame has run, from the log and from what is loaded.
        SceneManager::LoadScene("Hostile");
        Frame();
        EXPECT_FALSE(SceneManager::IsSceneLoaded("Hostile")) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.file)) << c.what;
        EXPECT_NE(GameObject::Find("Good"), nullptr) << c.what;
    }
}

TEST_F(HostileData, Templates) {
    // A has a child that uses B, and B uses A, so neither can be built. The reference that closes
    // the circle is in B, hence the expected file templates/B.json.
    Resources::RegisterText("templates/A",
                            R"({"object": {"name": "A", "children": [{"template": "templates/B"}]}})");
    Resources::RegisterText("templates/B", R"({"object": {"name": "B", "template": "templates/A"}})");
    // Seventy templates each using the next; four each nesting 120 objects above the next.
    for (int i = 0; i < 70; ++i)
        Resources::RegisterText(
            "templates/Chain" + std::to_string(i),
            "{\"object\": {\"template\": \"templates/Chain" + std::to_string(i + 1) + "\"}}");
    // Ends the chain with a plain object, so that the fault is the chain's depth and not a missing
    // template.
    Resources::RegisterText("templates/Chain70", "{\"object\": {}}");
    // Each Deep template is 120 objects named d with one more inside that uses the next template.
    // The object that uses a template and the root of that template count as separate levels, so
    // Deep3 comes to 120 + 1 + 1 = 122.
    for (int i = 0; i < 4; ++i)
        Resources::RegisterText(
            "templates/Deep" + std::to_string(i),
            "{\"object\": " +
                Nest(120, "{\"name\": \"d\", \"children\": [",
                     "{\"template\": \"templates/Deep" + std::to_string(i + 1) + "\"}", "]}") +
                "}");
    Resources::RegisterText("templates/Deep4", "{\"object\": {}}");
    // Deep3 has to be cached before the table runs. Its own 122 levels are allowed, but one case
    // puts it under 100 objects, which makes 100 + 1 + 122 = 223. The limit of 200 must hold for a
    // template that is already built too, and the error then belongs to the file that uses it.
    ASSERT_NE(Resources::LoadTemplate("templates/Deep3"), nullptr);  // 122 levels, cached
    // The loaders are given the path without an extension and report it with .json added.
    const char* f = "templates/Bad.json";
    // In the chain, the text under test is asset 1 and Chain0 is asset 2, so Chain62 is the 64th
    // and its reference to Chain63 breaks the limit of 64. With Deep0, the object using it is
    // level 1, its d objects are 2 to 121, the object using Deep1 is 122, and 78 of Deep1's d
    // objects fill 123 to 200, hence NamePath(78, "d"). The path counts just the names within the
    // file at fault. An object without a name is reported as GameObject.
    const std::vector<Case> cases = {
        {"syntax", "{\"object\": {", LoadErrorKind::Syntax, f, "", ""},
        {"number overflow", "{\"object\": {\"position\": [1e400, 0, 0]}}", LoadErrorKind::OutOfRange, f,
         "GameObject", "position[0]", "1e400"},
        {"no object", "{\"objects\": []}", LoadErrorKind::Invalid, f, "", ""},
        {"extra key", "{\"object\": {}, \"other\": 1}", LoadErrorKind::UnknownKey, f, "", "other"},
        {"name is a number", "{\"object\": {\"name\": 5}}", LoadErrorKind::WrongType, f, "", "name"},
        {"A uses B uses A", "{\"object\": {\"name\": \"Bad\", \"template\": \"templates/A\"}}",
         LoadErrorKind::Cycle, "templates/B.json", "", "template",
         "templates/A \u2192 templates/B \u2192 templates/A"},
        {"its own child",
         "{\"object\": {\"name\": \"Bad\", \"children\": [{\"template\": \"templates/Bad\"}]}}",
         LoadErrorKind::Cycle, f, "Bad", "template", "templates/Bad \u2192 templates/Bad"},
        {"templates nesting 70 deep", "{\"object\": {\"template\": \"templates/Chain0\"}}",
         LoadErrorKind::TooDeep, "templates/Chain62.json", "", "template", "assets nest more than 64 deep"},
        {"a cached template too deep for where it is used",
         "{\"object\": " +
             Nest(100, "{\"name\": \"b\", \"children\": [", "{\"template\": \"templates/Deep3\"}", "]}") +
             "}",
         LoadErrorKind::TooDeep, f, NamePath(100, "b"), "template", "objects nest more than 200"},
        {"objects nesting past the limit through templates",
         "{\"object\": {\"template\": \"templates/Deep0\"}}", LoadErrorKind::TooDeep, "templates/Deep1.json",
         NamePath(78, "d"), "", "objects nest more than 200"},
        {"missing template", "{\"object\": {\"template\": \"templates/Nowhere\"}}", LoadErrorKind::Missing, f,
         "", "template"},
        {"climbing path", "{\"object\": {\"template\": \"../../etc/passwd\"}}", LoadErrorKind::Invalid,
         "../../etc/passwd", "", ""},
    };
    Expect(cases, [&](const Case& c) {
        // BuildTemplateText returns a single object and Discard takes a list, hence the braces. A
        // case that is wrongly accepted gives its object back here, before Expect counts the live
        // ones.
        SceneBuilder::Discard({Resources::BuildTemplateText(c.text, "templates/Bad")});
    });
    for (const Case& c : cases) {
        // The same texts now go through the registry, where LoadTemplate turns the error into a
        // log entry and null. The path is the same for each case, so a failure must not be
        // remembered in place of trying the new text, or the log check would miss its error.
        Resources::RegisterText("templates/Bad", c.text);
        log.Clear();
        EXPECT_EQ(Resources::LoadTemplate("templates/Bad"), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.file)) << c.what;
    }
}

TEST_F(HostileData, DataAssets) {
    const char* f = "resources/Bad.json";
    // A row that starts with this has to add at least one key and the closing brace.
    const std::string t = "{\"type\": \"HostileRecord\", ";
    // Without a name of its own the asset goes by its file name, so the object path is Bad; rows
    // that fail on the keys type, name or object expect an empty one. The ranges differ by field:
    // 1e400 is beyond a double, 1e39 is a valid double but above the largest float of about
    // 3.4e38, and 300 and -1 lie outside the 0 to 255 of a uint8_t.
    const std::vector<Case> cases = {
        {"syntax", "{\"type\": ", LoadErrorKind::Syntax, f, "", ""},
        {"number overflow", t + "\"speed\": -1e400}", LoadErrorKind::OutOfRange, f, "Bad", "speed", "-1e400"},
        {"whole number overflow", t + "\"items\": [], \"count\": 1E+400}", LoadErrorKind::OutOfRange, f,
         "Bad", "count", "1E+400"},
        {"no type", "{\"count\": 1}", LoadErrorKind::Invalid, f, "", "type"},
        {"not a data asset class", "{\"type\": \"Recorder\"}", LoadErrorKind::UnknownName, f, "", "type"},
        {"name is a number", t + "\"name\": 5}", LoadErrorKind::WrongType, f, "", "name"},
        {"misspelt field", t + "\"cuont\": 1}", LoadErrorKind::UnknownKey, f, "Bad", "cuont",
         "did you mean count?"},
        {"misspelt record field", t + "\"items\": [{\"label\": \"a\"}, {\"wieght\": 1}]}",
         LoadErrorKind::UnknownKey, f, "Bad", "items[1].wieght", "did you mean weight?"},
        {"float beyond float", t + "\"speed\": 1e39}", LoadErrorKind::OutOfRange, f, "Bad", "speed"},
        {"byte field 300", t + "\"level\": 300}", LoadErrorKind::OutOfRange, f, "Bad", "level"},
        {"byte field -1", t + "\"level\": -1}", LoadErrorKind::OutOfRange, f, "Bad", "level"},
        {"colour above 1", t + "\"tint\": [2, 0, 0]}", LoadErrorKind::OutOfRange, f, "Bad", "tint[0]"},
        {"bad hex colour", t + "\"tint\": \"#12\"}", LoadErrorKind::Invalid, f, "Bad", "tint"},
        {"list expected", t + "\"items\": {}}", LoadErrorKind::WrongType, f, "Bad", "items",
         "expected a list, got an object"},
        {"template text", "{\"object\": {}}", LoadErrorKind::Invalid, f, "", "object"},
    };
    Expect(cases, [&](const Case& c) { Resources::BuildAssetText(c.text, "resources/Bad"); });
    for (const Case& c : cases) {
        Resources::RegisterText("resources/Bad", c.text);
        log.Clear();
        if (std::string(c.what) == "template text") continue;  // a template by that path is fine
        // Load looks under resources/, so "Bad" here is the text registered as resources/Bad.
        EXPECT_EQ(Resources::Load<TestSupport::HostileRecord>("Bad"), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.file)) << c.what;
    }
}

TEST_F(HostileData, Materials) {
    const char* f = "materials/Bad.json";
    // A value with @ in front names another asset. The material given as its own texture is
    // expected to fail as a cycle, not as an asset of the wrong type. The missing shader is
    // reported with the file that was looked for. A colour's fourth component has a range too: 5
    // at index 3 is refused.
    const std::vector<Case> cases = {
        {"unknown shader", R"({"type": "Material", "shader": "Nope"})", LoadErrorKind::Missing, f, "Bad",
         "shader", "shaders/Nope.glsl"},
        {"texture is the material itself",
         R"({"type": "Material", "textures": [{"name": "_MainTex", "texture": "@materials/Bad"}]})",
         LoadErrorKind::Cycle, f, "Bad", "textures[0].texture", "materials/Bad \u2192 materials/Bad"},
        {"colour out of range",
         R"({"type": "Material", "colors": [{"name": "_Color", "value": [1, 1, 1, 5]}]})",
         LoadErrorKind::OutOfRange, f, "Bad", "colors[0].value[3]"},
        {"float as text", R"({"type": "Material", "floats": [{"name": "_Fill", "value": "x"}]})",
         LoadErrorKind::WrongType, f, "Bad", "floats[0].value"},
        {"misspelt list", R"({"type": "Material", "colours": []})", LoadErrorKind::UnknownKey, f, "Bad",
         "colours", "did you mean colors?"},
    };
    // The path passed here is what makes "@materials/Bad" a reference to the very text being
    // built.
    Expect(cases, [&](const Case& c) { Resources::BuildAssetText(c.text, "materials/Bad"); });
}

TEST_F(HostileData, Controllers) {
    // Both clips last 0 seconds, in different ways: Still has no curves and loops by itself, while
    // Pose has a single key per curve, at time 0, and is looped by the state that uses it. Loading
    // them ahead also keeps them out of Expect's live counts; a first load inside a case would
    // look like something left behind.
    Resources::RegisterText("clips/Still", R"({"type": "AnimationClip", "loop": true})");
    Resources::RegisterText("clips/Pose", R"({"type": "AnimationClip", "curves": [{"type": "Transform",
        "property": "localScale", "curves": [[[0, 1]], [[0, 1]], [[0, 1]]]}]})");
    // Cached before the table: they are sound, and stay loaded whatever refers to them.
    ASSERT_NE(Resources::LoadAsset("clips/Still"), nullptr);
    ASSERT_NE(Resources::LoadAsset("clips/Pose"), nullptr);
    const char* f = "controllers/Bad.json";
    // Declares the trigger In, so that the row with mode 99 names a parameter that exists and
    // fails on the mode alone. The text ends with a comma, and rows add the layers and the closing
    // brace. Two rows do without it, because the parameters or the missing layers are their
    // subject.
    const std::string head =
        R"({"type": "AnimatorController", "parameters": [{"name": "In", "type": "Trigger"}], )";
    // The parts of a controller refer to each other by name: a transition's target, a default
    // state and a condition's parameter must exist, and the field path leads to the name that does
    // not. In the row with the looping clip, state A has no clip and passes, so the fault is at
    // states[1]. A loop over 0 seconds is refused whether the clip or the state asks for it.
    const std::vector<Case> cases = {
        {"clip is the controller",
         head + R"("layers": [{"states": [{"name": "A", "clip": "@controllers/Bad"}]}]})",
         LoadErrorKind::Cycle, f, "Bad", "layers[0].states[0].clip",
         "controllers/Bad \u2192 controllers/Bad"},
        {"transition to a missing state",
         head + R"("layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]}]})",
         LoadErrorKind::UnknownName, f, "Bad", "layers[0].transitions[0].to", "no state \"B\""},
        {"condition on a missing parameter",
         head + R"("layers": [{"states": [{"name": "A"}], "anyStateTransitions": [{"to": "A",
             "conditions": [{"parameter": "Out"}]}]}]})",
         LoadErrorKind::UnknownName, f, "Bad", "layers[0].anyStateTransitions[0].conditions[0].parameter",
         "no parameter \"Out\""},
        {"missing default state", head + R"("layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})",
         LoadErrorKind::UnknownName, f, "Bad", "layers[0].defaultState"},
        {"parameter kind 99", R"({"type": "AnimatorController", "parameters": [{"name": "P", "type": 99}]})",
         LoadErrorKind::OutOfRange, f, "Bad", "parameters[0].type"},
        {"no layers", R"({"type": "AnimatorController"})", LoadErrorKind::Invalid, f, "Bad", "layers",
         "no layers"},
        {"layer without states", head + R"("layers": [{"name": "Base"}]})", LoadErrorKind::Invalid, f, "Bad",
         "layers[0].states", "layer \"Base\" has no states"},
        {"looping clip of no length",
         head + R"("layers": [{"states": [{"name": "A"}, {"name": "B", "clip": "@clips/Still"}]}]})",
         LoadErrorKind::Invalid, f, "Bad", "layers[0].states[1].clip", "its clip \"Still\" lasts 0 seconds"},
        {"looping state of a clip of no length",
         head + R"("layers": [{"states": [{"name": "A", "clip": "@clips/Pose", "loop": true}]}]})",
         LoadErrorKind::Invalid, f, "Bad", "layers[0].states[0].clip", "lasts 0 seconds"},
        {"condition mode 99",
         head + R"("layers": [{"states": [{"name": "A"}], "anyStateTransitions": [{"to": "A",
             "conditions": [{"parameter": "In", "mode": 99}]}]}]})",
         LoadErrorKind::OutOfRange, f, "Bad", "layers[0].anyStateTransitions[0].conditions[0].mode"},
    };
    Expect(cases, [&](const Case& c) { Resources::BuildAssetText(c.text, "controllers/Bad"); });
}

TEST_F(HostileData, Clips) {
    const char* f = "clips/Bad.json";
    // Indices in the field path go from the outside in: curves[0].curves[0][0][1] is the first
    // entry, its first curve, that curve's first key and the key's second number, as a key is a
    // pair of time and value. Key times must rise strictly. With times 0, 1, 0.5 the third key is
    // at fault, so the path ends in [2]. With 0, 0 it is the second key, and as that happens in
    // the second curve the path ends in [1][1].
    const std::vector<Case> cases = {
        {"unknown class", R"({"type": "AnimationClip", "curves": [{"type": "Nope", "property": "x",
             "curves": [[[0, 0], [1, 1]]]}]})",
         LoadErrorKind::UnknownName, f, "Bad", "curves[0].type"},
        {"unknown property",
         R"({"type": "AnimationClip", "curves": [{"type": "Transform", "property": "locPos",
             "curves": [[[0, 0], [1, 1]]]}]})",
         LoadErrorKind::UnknownName, f, "Bad", "curves[0].property"},
        {"key of text",
         R"({"type": "AnimationClip", "curves": [{"type": "Transform", "property": "localScale",
             "curves": [[[0, "a"]]]}]})",
         LoadErrorKind::WrongType, f, "Bad", "curves[0].curves[0][0][1]"},
        {"event time as text",
         R"({"type": "AnimationClip", "events": [{"time": "soon", "function": "Boom"}]})",
         LoadErrorKind::WrongType, f, "Bad", "events[0].time"},
        {"negative length", R"({"type": "AnimationClip", "length": -1})", LoadErrorKind::Invalid, f, "Bad",
         "length"},
        {"keys out of time order",
         R"({"type": "AnimationClip", "curves": [{"type": "Transform", "property": "localScale",
             "curves": [[[0, 1], [1, 2], [0.5, 3]]]}]})",
         LoadErrorKind::Invalid, f, "Bad", "curves[0].curves[0][2]", "this one at 0.5 follows one at 1"},
        {"two keys at one time",
         R"({"type": "AnimationClip", "curves": [{"type": "Transform", "property": "localScale",
             "curves": [[[0, 1]], [[0, 1], [0, 2]]]}]})",
         LoadErrorKind::Invalid, f, "Bad", "curves[0].curves[1][1]", "each later than the one before"},
    };
    Expect(cases, [&](const Case& c) { Resources::BuildAssetText(c.text, "clips/Bad"); });
}

// Several values are counterparts of refused ones: layer 31 against 32, 3.0 into an int against
// 2.5, the mask 4294967295 with its 32 bits set against -5, and clearFlags 2 against 99. The
// rotation [0, 0, 0, 2] is not of unit length, but it is not zero either. The nested objects are
// 150 + 1 = 151 deep, within the limit of 200.
TEST_F(HostileData, FieldsInsideLimitsStillLoad) {
    // The edges of each check: what a designer may write must keep loading.
    auto roots = SceneManager::BuildSceneText(
        Scene(Nest(150, "{\"name\": \"n\", \"children\": [", "{}", "]}") + "," +
              "{\"name\": \"Y\", \"layer\": 31, \"rotation\": [0, 0, 0, 2], \"components\": [{\"type\": "
              "\"Recorder\", "
              "\"value\": 3.0}, {\"type\": \"Camera\", \"cullingMask\": 4294967295, \"clearFlags\": 2, "
              "\"fieldOfView\": 50}]}"),
        "scenes/Fine.json");
    // The nested objects hang from one root, so the scene has two: the nest at index 0 and Y at
    // index 1.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->layer(), 31);
    EXPECT_EQ(roots[1]->GetComponent<TestSupport::Recorder>()->value, 3);
    // BuildSceneText hands the built objects to its caller, who has to discard them.
    SceneBuilder::Discard(roots);
}

TEST_F(HostileData, AFailedDeepBuildLeavesTheDepthLimitWhereItWas) {
    // 200 levels (199 wrapping the innermost object) are the most a scene may nest.
    const std::string deepest = Scene(Nest(199, "{\"name\": \"n\", \"children\": [", "{}", "]}"));
    // Each round fails once and then builds at the exact limit. If the failed build left its depth
    // count raised, fewer than 200 levels would remain and the valid scene would be refused. Three
    // rounds show that a success after a failure leaves nothing behind either.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_THROW(SceneManager::BuildSceneText(Scene(Nest(250, "{\"children\": [", "{}", "]}")),
                                                  "scenes/Deep.json"),
                     LoadError);
        // Declared outside the macro, because the statement inside it runs in a block of its own
        // and the roots are needed afterwards.
        std::vector<GameObject*> roots;
        ASSERT_NO_THROW(roots = SceneManager::BuildSceneText(deepest, "scenes/Deepest.json"))
            << "attempt " << attempt;
        SceneBuilder::Discard(roots);
    }
}

}  // namespace

namespace {

// A data folder of oversized files: each is refused from its size before a byte of it is read (the
// files are sparse, so reading them would take seconds and a gigabyte).
TEST_F(HostileData, OversizedFilesAreRefusedBeforeTheyAreRead) {
    // The process id gives each test process its own folder, so one cannot remove files that
    // another still needs.
    const std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("worbel-hostile-" + std::to_string(::getpid()));
    for (const char* folder : {"scenes", "templates", "resources"})
        std::filesystem::create_directories(assets / folder);
    // There is one file per way in, since the scene manager, LoadTemplate and LoadAsset each have
    // to apply the limit.
    for (const char* file : {"scenes/Huge.json", "templates/Huge.json", "resources/Huge.json"}) {
        // This creates the file with one byte, and resize_file then extends it to 67108864 + 1
        // bytes, the smallest size over the 64 MiB limit.
        std::ofstream(assets / file).put(' ');
        std::filesystem::resize_file(assets / file, DataFileLimit::kJson + 1);
    }
    Application::SetAssetsPath(assets.string());

    SceneManager::LoadScene("Huge");
    Frame();
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Huge"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "scenes/Huge.json: the file is larger than the 67108864 bytes"));
    EXPECT_EQ(Resources::LoadTemplate("templates/Huge"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/Huge.json: the file is larger than"));
    EXPECT_EQ(Resources::LoadAsset("resources/Huge"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resources/Huge.json: the file is larger than"));

    // Done before the folder is removed, so that the assets path does not go on pointing to it.
    Application::SetAssetsPath("");
    std::filesystem::remove_all(assets);
}

}  // namespace
