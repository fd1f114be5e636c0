// Assets: templates, data assets and built-in resources, loaded by path below the assets folder.
//
// Paths are relative to the assets folder and name JSON files without their extension
// ("templates/Ball" is "<assets>/templates/Ball.json"). Built-in resources live under "resources/":
// Resources::Load<T>("AudioPool") reads "<assets>/resources/AudioPool.json". Other file kinds (images,
// sounds, meshes) are read by loaders that engine modules register for their file extension, and are
// addressed with the extension ("textures/wood.png").
//
// A template file holds one object entry under "object"; a data-asset file names its class under "type"
// beside its fields. Everything loaded is cached for the runtime's life; a file that fails to load is
// reported (file, object, field) and yields nothing. Objects made in memory are freed with their owner.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/in_memory_objects.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace Engine {

class GameObject;

// An authored object holding data only.
class DataAsset : public Object {
    ENGINE_OBJECT(DataAsset, Object)
public:
    template <class V>
    void Fields(V&) {}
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

    // The text of a JSON asset (registered text first, then the file).
    static std::optional<std::string> ReadText(const std::string& assetPath);
    static std::string FullPath(const std::string& assetPath);

    // Tests and tools: a JSON asset's text by path, instead of a file.
    static void RegisterText(const std::string& assetPath, std::string json);
    static void ClearRegisteredTexts();
    using Loader = std::function<std::unique_ptr<Object>(const std::string& fullPath, std::string& error)>;
    static void RegisterLoader(const std::string& extension, Loader loader);

    // Engine internals.
    static std::vector<Object*> LoadAllIn(const std::string& folder, const TypeInfo& type);
    static Object* Adopt(std::unique_ptr<Object> asset);
    static void ClearCache();
};

}  // namespace Engine
