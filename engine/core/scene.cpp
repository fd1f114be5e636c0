/*
 * Keeps the loaded scenes and carries out requests to load and unload them. The static calls check
 * the name and queue a Request; ProcessRequests later works through the queue and hands each ready
 * entry to Load or Unload. Load takes its objects from a finished preparation or builds them from
 * text on the spot, and touches the current scenes only once that has succeeded. Each scene tracks
 * its roots in a list that may hold stale entries, so readers must filter it as GetRootGameObjects
 * does. Scenes, requests and events belong to the current Runtime's manager, while registered
 * scene texts are shared by the whole process.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_builder.h"
#include "engine/core/scene_preparation.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/data_file.h"

namespace Engine {
namespace {
std::map<std::string, std::string>& SceneTexts() {
    static std::map<std::string, std::string> texts;
    return texts;
}
SceneManager& Manager() {
    return Runtime::Current().scenes();
}

// The name becomes part of a file path, so nothing may lead out of the scenes folder.
// "levels/intro" passes; "../intro" and "/intro" do not, and neither does "a..b", since two dots
// in a row are refused anywhere.
bool ValidSceneName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name[0] != '/';
}

std::string ScenePath(const std::string& name) {
    return Application::AssetsPath() + "/scenes/" + name + ".json";
}

// The relative form of ScenePath, used as the file name that load errors report.
std::string SceneFile(const std::string& name) {
    return "scenes/" + name + ".json";
}

// nullopt when there is no such scene; throws a LoadError when the file is there but cannot be read.
std::optional<std::string> SceneText(const std::string& name) {
    // Registered text wins over a file of the same name, and its name skips the path check because
    // no path is made from it.
    if (auto it = SceneTexts().find(name); it != SceneTexts().end()) return it->second;
    if (!ValidSceneName(name)) return std::nullopt;
    return ReadDataText(ScenePath(name), SceneFile(name));
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // The epoch tells apart two entries of one object. If a root is added under epoch 4, removed
    // and added again under epoch 5, both entries may still be listed and rootOf_ matches for
    // both; only the one with epoch 5 counts, so the object appears once, at its later place.
    for (const auto& r : roots_)
        if (GameObject* go = r.object.Get(); go && go->rootOf_ == this && go->rootEpoch_ == r.epoch)
            out.push_back(go);
    return out;
}

// The persistent scene is kept outside scenes_, so lookups by name, LoadedScenes, SetActiveScene
// and single-mode unloading do not reach it. Its handle of -1 cannot clash with NewScene, which
// counts up from 1.
SceneManager::SceneManager() {
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->persistent_ = true;
    persistent_->loaded_ = true;
    persistent_->handle_ = -1;
}

SceneManager::~SceneManager() = default;

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Manager().sceneLoaded_;
}
Event<Scene*>& SceneManager::sceneUnloaded() {
    return Manager().sceneUnloaded_;
}

void SceneManager::RegisterSceneText(const std::string& name, std::string json) {
    SceneTexts()[name] = std::move(json);
}
void SceneManager::ClearRegisteredScenes() {
    SceneTexts().clear();
}

bool SceneManager::SceneExists(const std::string& name) {
    if (SceneTexts().count(name)) return true;
    // With an error code the file check reports a failure as false instead of throwing.
    std::error_code ec;
    return ValidSceneName(name) && std::filesystem::is_regular_file(ScenePath(name), ec);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it does not exist");
        return;
    }
    // Without an operation or a preparation, Load reads and builds this scene in one go when the
    // request comes due. The file may have gone by then, so Load checks for it again.
    Manager().requests_.push_back({Request::Kind::Load, name, mode, nullptr, Time::frameCount()});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it does not exist");
        // Marked done as well as failed, so code that waits for isDone() does not wait forever.
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    // The lambda holds its own copy of the name because it may run in a later frame, after the
    // caller's string is gone.
    auto preparation =
        std::make_shared<ScenePreparation>(name, SceneFile(name), [name] { return SceneText(name); });
    Manager().requests_.push_back(
        {Request::Kind::Load, name, mode, op, Time::frameCount(), std::move(preparation)});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!GetSceneByName(name)) {
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    // The request carries the name, not the Scene pointer: the scene is looked up again when the
    // request runs, and the operation fails if it has been unloaded by then. The mode is not read
    // for an unload.
    Manager().requests_.push_back(
        {Request::Kind::Unload, name, LoadSceneMode::Additive, op, Time::frameCount(), nullptr});
    return op;
}

bool SceneManager::IsSceneLoaded(const std::string& name) {
    Scene* s = GetSceneByName(name);
    return s && s->loaded_;
}

Scene* SceneManager::GetActiveScene() {
    return Manager().active_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    SceneManager& m = Manager();
    // The pointer is only compared with the scenes held here, not followed, so null and the
    // persistent scene simply give false.
    for (auto& s : m.scenes_)
        if (s.get() == scene && s->loaded_) {
            m.active_ = scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Names need not be unique, as one scene can be loaded additively twice. The earliest one held
    // wins, so an unload by name takes that one first.
    for (auto& s : Manager().scenes_)
        if (s->name_ == name && s->loaded_) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Manager().scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

int SceneManager::sceneCount() {
    return static_cast<int>(LoadedScenes().size());
}

Scene* SceneManager::PersistentScene() {
    return Manager().persistent_.get();
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    GameObject* root = object;
    while (root->parentObject()) root = root->parentObject();
    SceneManager& m = Manager();
    if (root->scene() == m.persistent_.get()) return;
    // The old entry must be given up before AddRoot: AddRoot overwrites rootOf_, which is how
    // RemoveRoot finds the scene the object is leaving.
    m.RemoveRoot(root);
    for (GameObject* go : root->Subtree(true)) go->scene_ = m.persistent_.get();
    m.AddRoot(m.persistent_.get(), root);
}

Scene* SceneManager::NewScene(const std::string& name) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->handle_ = nextHandle_++;
    scene->loaded_ = true;
    // The vector holds owning pointers, so a Scene* handed out stays valid when the vector grows
    // or other scenes are erased.
    scenes_.push_back(std::move(scene));
    return scenes_.back().get();
}

Scene* SceneManager::SceneForNewObject() {
    // Objects created while no scene is active still need a home, so one is made on demand. It
    // counts as loaded, and the next single-mode load unloads it like any other.
    if (!active_) active_ = NewScene("Untitled");
    return active_;
}

void SceneManager::AddRoot(Scene* scene, GameObject* object) {
    if (!scene || object->rootOf_ == scene) return;
    object->rootOf_ = scene;
    // The new epoch makes any entry left from an earlier stay in this scene stop counting.
    ++object->rootEpoch_;
    scene->roots_.push_back({Ref<GameObject>(object), object->rootEpoch_});
}

// Removal is lazy so that unloading or reparenting many roots stays linear.
void SceneManager::RemoveRoot(GameObject* object) {
    Scene* s = object->rootOf_;
    if (!s) return;
    object->rootOf_ = nullptr;
    // The list is swept only when more than half of it plus 8 entries have gone stale. With 100
    // entries the limit is 58, so the 59th removal sweeps; the cost of a sweep is thus spread over
    // many removals, and small lists are left alone.
    if (++s->staleRoots_ > s->roots_.size() / 2 + 8) {
        std::erase_if(s->roots_, [s](const Scene::RootEntry& r) {
            GameObject* go = r.object.Get();
            return !go || go->rootOf_ != s || go->rootEpoch_ != r.epoch;
        });
        s->staleRoots_ = 0;
    }
}

void SceneManager::Unload(Scene* scene) {
    // Handles: destroying one root may destroy another (an OnDestroy hook), and its memory goes with it.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene->GetRootGameObjects()) roots.emplace_back(root);
    for (const Ref<GameObject>& root : roots)
        if (GameObject* go = root.Get()) Object::DestroyImmediate(go);
    // From here on lookups no longer find the scene, and the active pointer is cleared too, so
    // listeners of sceneUnloaded cannot reach it as a loaded or active scene.
    scene->loaded_ = false;
    scene->roots_.clear();
    if (active_ == scene) active_ = nullptr;
    // The scene's position in scenes_ is searched for only after this call, because a listener may
    // cause a scene to be added, which would invalidate an earlier iterator.
    sceneUnloaded_.InvokeGuarded(scene);
    // Keep the Scene record alive until the end of the call: listeners were handed its pointer.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) {
        std::unique_ptr<Scene> dead = std::move(*it);
        scenes_.erase(it);
    }
    // The first loaded scene left takes over, unless a listener has already made one active. With
    // none left, active_ stays null until a load or SceneForNewObject sets it.
    if (!active_)
        for (auto& s : scenes_)
            if (s->loaded_) {
                active_ = s.get();
                break;
            }
}

std::vector<GameObject*> SceneManager::BuildSceneText(std::string_view text, const std::string& file) {
    return BuildSceneJson(ParseDataText(text, file), file);
}

std::vector<GameObject*> SceneManager::BuildSceneJson(const Json& j, const std::string& file) {
    LoadContext ctx;
    Resources::PrepareContext(ctx, file);
    if (!j.is_object()) ctx.Expected("a scene (an object with its entries under \"objects\")", j);
    auto objects = j.find("objects");
    if (objects == j.end()) ctx.Fail("a scene file holds its entries under \"objects\"");
    for (const auto& [key, value] : j.items())
        if (key != "objects") {
            // The key is pushed first so that the error's path names it.
            ctx.PushField(key.c_str());
            ctx.Fail(LoadErrorKind::UnknownKey, "no such key of a scene file; it holds only \"objects\"");
        }
    return SceneBuilder::Build(*objects, ctx, false);
}

// Everything that can fail on the scene's data comes before the first Unload; a false return
// leaves the loaded scenes as they were.
bool SceneManager::Load(const Request& request) {
    const std::string file = SceneFile(request.name);
    std::vector<GameObject*> roots;
    if (ScenePreparation* prepared = request.preparation.get()) {
        prepared->Finish();
        if (prepared->failed()) {
            Log::Error(prepared->error());
            return false;
        }
        roots = prepared->TakeRoots();
    } else {
        try {
            auto text = SceneText(request.name);
            if (!text) {
                Log::Error("Scene '" + request.name + "' couldn't be loaded because it does not exist");
                return false;
            }
            roots = BuildSceneText(*text, file);
        } catch (const std::exception& e) {
            Log::Error(std::string("Scene '") + request.name + "' failed to load: " + e.what());
            return false;
        }
    }
    if (request.mode == LoadSceneMode::Single) {
        // Collected first, since Unload erases from scenes_ while it runs. The new roots are
        // already built but belong to no scene yet, so this does not touch them.
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (s->loaded_) old.push_back(s.get());
        for (Scene* s : old) Unload(s);
    }
    Scene* scene = NewScene(request.name);
    // Set before Attach, so that objects created by code that runs on activation land in the new
    // scene. An additive load leaves an existing active scene in place.
    if (request.mode == LoadSceneMode::Single || !active_) active_ = scene;
    SceneBuilder::Attach(scene, roots);
    sceneLoaded_.InvokeGuarded(scene, request.mode);
    return true;
}

void SceneManager::ProcessRequests() {
    if (requests_.empty()) return;
    std::vector<Request> now, later;
    // One slice of preparation per frame, shared by the loads that wait for it, in request order.
    using Clock = std::chrono::steady_clock;
    const auto sliceEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(ScenePreparation::SliceSeconds()));
    bool stepped = false;
    for (Request& r : requests_) {
        // Strictly earlier: a request made in frame 10 runs in frame 11 at the soonest, even if it
        // was made before this phase of frame 10.
        const bool due = r.frameRequested < Time::frameCount();
        bool prepared = true;
        if (due && r.preparation) {
            const double left = std::chrono::duration<double>(sliceEnd - Clock::now()).count();
            // A load that finds the slice used up still gets a step if no other load had one this
            // frame, so preparation cannot stall.
            if (!r.preparation->done() && (left > 0 || !stepped)) {
                r.preparation->Step(std::max(left, 0.0));  // at least one step a frame
                stepped = true;
                // A slice that used up its time leaves the activation to a frame of its own.
                prepared = r.preparation->done() && (r.preparation->failed() || Clock::now() < sliceEnd);
            } else {
                prepared = r.preparation->done();
            }
        }
        // A request that is not ready does not hold back those behind it, so a short load can
        // overtake a long one. Unloads honour allowSceneActivation too.
        const bool ready = due && prepared && (!r.operation || r.operation->allowSceneActivation);
        if (r.operation && due)
            r.operation->progress_ =
                std::max(r.operation->progress_, r.preparation ? r.preparation->progress() : 0.9f);
        (ready ? now : later).push_back(std::move(r));
    }
    // The queue is replaced before anything runs: hooks and listeners may queue new requests,
    // which then go behind the waiting ones without disturbing the loop below.
    requests_ = std::move(later);
    for (Request& r : now) {
        bool ok;
        if (r.kind == Request::Kind::Load) {
            ok = Load(r);
        } else {
            Scene* s = GetSceneByName(r.name);
            ok = s != nullptr;
            if (s) Unload(s);
        }
        if (r.operation) {
            r.operation->progress_ = 1.0f;
            r.operation->done_ = true;
            r.operation->failed_ = !ok;
        }
    }
}

void SceneManager::DestroyAll() {
    std::vector<Scene*> loaded;
    // Copied because Unload erases from scenes_. Kept objects go last, and the queue is cleared
    // after them so that requests made during the teardown are dropped as well.
    for (auto& s : scenes_) loaded.push_back(s.get());
    for (Scene* s : loaded) Unload(s);
    std::vector<Ref<GameObject>> kept;
    for (GameObject* root : persistent_->GetRootGameObjects()) kept.emplace_back(root);
    for (const Ref<GameObject>& root : kept)
        if (GameObject* go = root.Get()) Object::DestroyImmediate(go);
    persistent_->roots_.clear();
    requests_.clear();
}

}  // namespace Engine
