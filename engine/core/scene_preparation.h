// Scene preparation: what an asynchronous load does over several frames before its scene activates, so
// that no single frame pays for a whole world (the curtain covers the screen while it runs).
//
// SceneManager::LoadSceneAsync prepares in slices of about SliceSeconds() of main-thread time per frame:
//   1. read and parse the scene file and list the assets it names ("template" entries and "@path"
//      references);
//   2. load those assets into the Resources cache, a few per frame (glTF parsing, image and sound
//      decoding happen here);
//   3. build the scene's objects, detached and inactive, from the warm cache;
//   4. run the work items that registered warmers make for those objects (the renderer uploads meshes
//      and textures and draws each new shader set-up once into a small target, so its compilation is
//      paid now, one item at a time);
// and the scene activates with the objects built in step 3: in the frame of the last slice when that
// slice had time to spare (a small scene loads in one frame), else in the next frame. A work item cannot
// be split: a slice ends once it has used its time, so one costly item (a shader's first compilation on
// a software rasteriser) is a frame of its own. Everything runs on the main thread,
// which is also the browser build's only thread. A synchronous LoadScene builds and activates in one
// frame, as before.
//
// A file that fails in any step makes the load fail exactly as an unprepared load would: the error names
// the file, object path and field, nothing of the scene remains, and the current scene stays. An asset
// that fails in step 2 is left for step 3 to report with that context.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class GameObject;

class ScenePreparation {
public:
    // Main-thread time per frame for the preparation of all waiting loads; 0 gives one step per frame
    // (tests).
    static constexpr double kDefaultSliceSeconds = 0.006;
    static void SetSliceSeconds(double seconds);
    static double SliceSeconds();

    // Adds the work that warms `roots` (detached, inactive, fully built) to `work`; each item does one
    // indivisible piece and must tolerate objects destroyed meanwhile.
    using Warmer =
        std::function<void(const std::vector<GameObject*>& roots, std::vector<std::function<void()>>& work)>;
    static void RegisterWarmer(Warmer warmer);

    // `readText` gives the scene file's text (nullopt: there is no such scene; a LoadError: it cannot be
    // read); `file` names the file in errors.
    using TextReader = std::function<std::optional<std::string>()>;
    ScenePreparation(std::string name, std::string file, TextReader readText);
    ~ScenePreparation();  // discards objects built and never taken
    ScenePreparation(const ScenePreparation&) = delete;
    ScenePreparation& operator=(const ScenePreparation&) = delete;

    // Works for about `seconds` (at least one step); true once nothing is left, failed or not.
    bool Step(double seconds);
    // Everything that is left, at once.
    void Finish();

    bool done() const { return stage_ == Stage::Done; }
    bool failed() const { return !error_.empty(); }
    // Why the scene cannot load, in the words an unprepared load logs.
    const std::string& error() const { return error_; }
    // 0 to 1, for the load's progress.
    float progress() const;
    // The built objects, handed over once (empty after a failure).
    std::vector<GameObject*> TakeRoots();

private:
    // The asset paths a scene file's entries name, each once: "template" entries and "@path" references.
    static void CollectAssets(const nlohmann::json& scene, std::vector<std::string>& templates,
                              std::vector<std::string>& assets);
    enum class Stage { Read, Assets, Build, Warm, Done };
    void RunOne();
    void Fail(std::string error);

    std::string name_, file_;
    TextReader readText_;
    Stage stage_ = Stage::Read;
    nlohmann::json json_;
    std::vector<std::string> templates_, assets_;
    size_t nextAsset_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<std::function<void()>> work_;
    size_t nextWork_ = 0;
    std::string error_;
};

}  // namespace Engine
