// Assets: templates, data assets and built-in resources, loaded by path below the assets folder.
//
// Paths are relative to the assets folder and name JSON files without their extension
// ("templates/Ball" is "<assets>/templates/Ball.json"). Built-in resources live under "resources/":
// Resources::Load<T>("AudioPool") reads "<assets>/resources/AudioPool.json". Other file kinds (images,
// sounds, meshes) are read by loaders that engine modules register for their file extension, and are
// addressed with the extension ("textures/wood.png").
//
// A template file holds one object entry under "object" (or is a file kind with a registered template
// loader, such as a glTF model); a data-asset file names its class under "type"
// beside its fields. Everything loaded is cached for the runtime's life; a file that fails to load is
// reported (file, object, field) and yields nothing. A file that refers, directly or through others, to
// one still being loaded is a cycle ("templates/A → templates/B → templates/A") and fails the same way;
// a file larger than the data-file limit is refused before it is read. Objects made in memory are freed with
// their owner.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/in_memory_objects.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace Engine {

class GameObject;
class LoadContext;

// An authored object holding data only.
class DataAsset : public Object {
    ENGINE_OBJECT(DataAsset, Object)
public:
    template <class V>
    void Fields(V&) {}
    // After the fields (and "#id" references) are read from a file: checks what the fields name (a
    // shader, a state) and fails through `ctx` when something is missing.
    virtual void Validate(LoadContext& ctx) const { (void)ctx; }
};

class Resources {
public:
    static GameObject* LoadTemplate(const std::string& assetPath);
    // A data asset, template or registered-loader asset; nullptr when missing, broken or not `wanted`.
    static Object* LoadAsset(const std::string& assetPath, const TypeInfo* wanted = nullptr);

    template <class T>
    static T* Load(const std::string& resourcePath) {
        return dynamic_cast<T*>(LoadAsset("resources/" + resourcePath, &T::StaticType()));
    }
    // Every asset of class T (or a subclass) in the folder below "resources/", by file name order.
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (Object* o : LoadAllIn("resources/" + folder, T::StaticType()))
            if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    // Freed when destroyed, when `owner` is destroyed, or at the runtime's end (in_memory_objects.h).
    template <class T>
    static T* CreateInMemory(Object* owner = nullptr) {
        return static_cast<T*>(InMemoryObjects::Adopt(std::unique_ptr<Object>(new T()), owner));
    }

    // Loads a template or asset into the cache ahead of a load that will need it (scene_preparation.h).
    // Reports nothing: a missing or broken file is left for that load to report with its context. False
    // when it did not load.
    static bool PreloadTemplate(const std::string& assetPath);
    static bool PreloadAsset(const std::string& assetPath);

    // The text of a JSON asset (registered text first, then the file); nullopt when missing or too large.
    static std::optional<std::string> ReadText(const std::string& assetPath);

    // From text in memory, read as the file at `assetPath` would be (tools, tests, fuzzing): nothing is
    // cached, and a broken text throws a LoadError naming `assetPath`'s file. The template comes back
    // detached and inactive (SceneBuilder::Discard frees it); a data-asset text with an "object" entry is
    // refused (it is a template). Both need a Runtime. Scenes: SceneManager::BuildSceneText.
    static GameObject* BuildTemplateText(std::string_view text, const std::string& assetPath);
    static std::unique_ptr<Object> BuildAssetText(std::string_view text, const std::string& assetPath);
    static std::string FullPath(const std::string& assetPath);

    // Tests and tools: a JSON asset's text by path, instead of a file.
    static void RegisterText(const std::string& assetPath, std::string json);
    static void ClearRegisteredTexts();
    using Loader = std::function<std::unique_ptr<Object>(const std::string& fullPath, std::string& error)>;
    static void RegisterLoader(const std::string& extension, Loader loader);
    // Templates from other file kinds ("models/cow.glb" as a template, a scene entry's "template"): the
    // loader returns a detached, inactive template (SceneBuilder::BuildSingle with asTemplate) or nullptr
    // with the reason in `error`. Cached like JSON templates.
    using TemplateLoader = std::function<GameObject*(const std::string& fullPath,
                                                     const std::string& assetPath, std::string& error)>;
    static void RegisterTemplateLoader(const std::string& extension, TemplateLoader loader);

    // Engine internals. The *From forms load a reference met while reading `from`: a cycle or a broken
    // referenced file throws a LoadError instead of being logged.
    static Object* LoadAssetFrom(const std::string& assetPath, const TypeInfo* wanted, LoadContext& from);
    // Readies a context for reading the data file `file` (scene, template, asset): strict keys, and the
    // assets it names loaded through LoadAssetFrom.
    static void PrepareContext(LoadContext& ctx, const std::string& file);
    static GameObject* LoadTemplateFrom(const std::string& assetPath, LoadContext& from);
    static std::vector<Object*> LoadAllIn(const std::string& folder, const TypeInfo& type);
    static Object* Adopt(std::unique_ptr<Object> asset);
    static void ClearCache();
};

}  // namespace Engine
