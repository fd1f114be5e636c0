// Scenes: named sets of root objects loaded from data files, and the scene manager.
//
// A scene named N is read from "<assets>/scenes/N.json" unless a test registered its text with
// RegisterSceneText. Loads requested in a frame (immediate or asynchronous) are carried out at the
// scene-activation phase of the next frame: in single mode every object of the loaded scenes that is not
// kept across loads is destroyed first, then the new scene's objects are created in file order. A file
// that fails to load is reported with its file, object path and field, and nothing of it is loaded: the
// current scenes stay as they are. An asynchronous load prepares its scene over several frames first
// (reading, asset loading, building and GPU warm-up in slices; scene_preparation.h) and activates it in
// the frame after the preparation ends; its progress runs from 0 to 0.9 meanwhile. Keys that name nothing (a
// misspelt field) are errors too, and so are a file larger than the data-file limit, nesting deeper than the
// load limits (reflect.h) and a template that contains itself.
//
// File format (JSON):
//   { "objects": [ { "name": "Camera", "id": "cam", "tag": "MainCamera", "layer": 0, "active": true,
//                    "position": [0, 1, -10], "rotation": [10, 0, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Camera", "enabled": true, "fieldOfView": 60 } ],
//                    "children": [ ... ] },
//                  { "template": "templates/Ball", "name": "Ball", "position": [0, 0, 2] },
//                  { "template": "models/cow.glb", "name": "Cow",
//                    "overrides": [ { "path": "Pose/Tail", "tag": "NonFill", "components": [ ... ] } ] } ] }
// A template's entry adds its components and children to the copy; its "overrides" change objects the
// template made, found by their names from the copy's root ("path"): the same keys as an entry but
// "name" and "template", components and children added, a path that names nothing an error.
// Component entries carry their designer fields beside "type", "id" and "enabled" (see reflect.h for
// references); a field whose name is one of the entry's own keys goes inside "fields": {"type": 1}.
// A template file holds one object entry under "object".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/events.h"
#include "engine/core/object.h"

namespace Engine {

class GameObject;
class ScenePreparation;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // Root objects in file order (objects created at run time are appended).
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    bool persistent_ = false;
    // May hold stale entries: an entry counts only while its object is still a root of this scene under
    // the same epoch (an object removed and added again gets a new entry and a new epoch).
    struct RootEntry {
        Ref<GameObject> object;
        uint32_t epoch;
    };
    std::vector<RootEntry> roots_;
    size_t staleRoots_ = 0;
};

// Progress of an asynchronous load.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // While false, the load waits at 0.9 progress before activating.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static bool SceneExists(const std::string& name);
    static bool IsSceneLoaded(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static std::vector<Scene*> LoadedScenes();  // excludes the keep-across-loads scene
    static int sceneCount();

    // The root of `object` survives single-mode loads.
    static void DontDestroyOnLoad(GameObject* object);
    static Scene* PersistentScene();

    // Test and tool support: scene text by name, instead of a file.
    static void RegisterSceneText(const std::string& name, std::string json);
    static void ClearRegisteredScenes();
    // A scene file's objects from text in memory (tools, tests, fuzzing), built detached and inactive as a
    // load would build them; a broken text throws a LoadError naming `file`, and nothing of it remains.
    // SceneBuilder::Attach adds the roots to a scene, SceneBuilder::Discard frees them. Needs a Runtime.
    static std::vector<GameObject*> BuildSceneText(std::string_view text, const std::string& file);
    // The same from the parsed file.
    static std::vector<GameObject*> BuildSceneJson(const nlohmann::json& scene, const std::string& file);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();

    // ---- engine internals ----
    void ProcessRequests();  // scene-activation phase
    Scene* SceneForNewObject();
    void AddRoot(Scene* scene, GameObject* object);
    void RemoveRoot(GameObject* object);
    void DestroyAll();  // shutdown

private:
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        int64_t frameRequested;
        std::shared_ptr<ScenePreparation> preparation;  // asynchronous loads
    };
    Scene* NewScene(const std::string& name);
    bool Load(const Request& request);
    void Unload(Scene* scene);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Request> requests_;
    int nextHandle_ = 1;
    Event<Scene*, LoadSceneMode> sceneLoaded_;
    Event<Scene*> sceneUnloaded_;
};

}  // namespace Engine
