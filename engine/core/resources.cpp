/*
 * Turns asset paths into live templates and assets, keeps them for later calls, and logs or throws
 * when a path cannot be loaded. A load looks in the caches first, then enters a LoadingGuard, then
 * picks a registered loader by extension or parses JSON text, which becomes a template or a data
 * asset by its top-level keys. References inside a JSON file come back through LoadAssetFrom by
 * way of the LoadContext, so loads nest. Loads made for another file throw LoadError into it,
 * while the plain Load calls catch, log once per path and return nullptr. The process-wide Cache
 * is used here without a lock.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_builder.h"
#include "engine/platform/application.h"
#include "engine/platform/data_file.h"

namespace Engine {

ENGINE_REGISTER(DataAsset) {}

namespace {
using Loader = Resources::Loader;
// `assets` holds raw pointers that stay valid only because `owned` keeps the objects, so the two
// must be cleared together. Templates are not owned here: a Ref is kept and tested on each use.
struct Cache {
    std::map<std::string, std::string> texts;  // registered JSON texts
    std::unordered_map<std::string, Loader> loaders;
    std::unordered_map<std::string, Resources::TemplateLoader> templateLoaders;
    std::unordered_map<std::string, Ref<GameObject>> templates;
    std::unordered_map<std::string, Object*> assets;
    std::vector<std::unique_ptr<Object>> owned;
    std::unordered_map<std::string, bool> failed;  // reported once
    std::vector<std::string> loading;              // paths being loaded, outermost first
};
// Built on first use, so loaders and texts registered while other source files run their static
// initialisers find a constructed cache.
Cache& C() {
    static Cache c;
    return c;
}

// The extension without its dot, case kept: "models/tree.fbx" gives "fbx". A dot in a folder name
// does not count, so "v1.2/tree" gives an empty string and is treated as a JSON asset.
std::string Extension(const std::string& path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

// Refuses paths that climb out of the assets folder.
bool SafePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    std::filesystem::path p(path);
    // Whole path parts are compared, so "a/../b" is refused even though it ends up inside the
    // folder, while "a..b" is an ordinary name.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Exists for its initialiser alone, which registers ClearCache as a lifetime hook before the
// program uses this source file's functions.
[[maybe_unused]] const bool kHooks = [] {
    Runtime::RegisterLifetimeHooks({}, [] { Resources::ClearCache(); });
    return true;
}();
}  // namespace

std::string Resources::FullPath(const std::string& assetPath) {
    return Application::AssetsPath() + "/" + assetPath;
}

namespace {
std::string FileOf(const std::string& assetPath) {
    return assetPath + ".json";
}

// A JSON asset's text; throws a LoadError when it is there but cannot be read (too large, a folder...).
std::optional<std::string> ReadJsonAsset(const std::string& assetPath) {
    auto& c = C();
    // A registered text wins over a file of the same path. It is looked up under the path without
    // ".json", and neither the path check nor the file size limit applies to it.
    if (auto it = c.texts.find(assetPath); it != c.texts.end()) return it->second;
    if (!SafePath(assetPath))
        throw LoadError(assetPath, "", "", "an asset path stays inside the assets folder");
    return ReadDataText(Resources::FullPath(assetPath) + ".json", FileOf(assetPath));
}
}  // namespace

void Resources::PrepareContext(LoadContext& ctx, const std::string& file) {
    ctx.file = file;
    ctx.strictKeys = true;
    // The lambda holds `ctx` by reference, so the context must stay where it is, neither copied
    // nor moved, for as long as `loadAsset` may be called.
    ctx.loadAsset = [&ctx](const std::string& path, const TypeInfo* wanted) {
        return Resources::LoadAssetFrom(path, wanted, ctx);
    };
}

std::optional<std::string> Resources::ReadText(const std::string& assetPath) {
    try {
        return ReadJsonAsset(assetPath);
    } catch (const LoadError& e) {
        // Logged on every call, unlike the Load functions, which go through ReportOnce. A file
        // that is simply absent gives nullopt with no log line.
        Log::Error(e.what());
        return std::nullopt;
    }
}

// Forgetting the earlier failure lets a broken replacement be logged again. An asset already built
// from the old text stays cached; the new text is read only when the path is next built, for
// instance after ClearCache.
void Resources::RegisterText(const std::string& assetPath, std::string json) {
    C().texts[assetPath] = std::move(json);
    C().failed.erase(assetPath);
}

void Resources::ClearRegisteredTexts() {
    C().texts.clear();
    C().failed.clear();
}

// `extension` has no dot, to match what Extension returns. A second registration replaces the
// first, and ClearCache leaves loaders in place.
void Resources::RegisterLoader(const std::string& extension, Loader loader) {
    C().loaders[extension] = std::move(loader);
}

void Resources::RegisterTemplateLoader(const std::string& extension, TemplateLoader loader) {
    C().templateLoaders[extension] = std::move(loader);
}

// The returned pointer is valid until ClearCache. Adopting does not make the object findable by
// path; LoadAssetOrThrow adds that entry itself.
Object* Resources::Adopt(std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    C().owned.push_back(std::move(asset));
    return raw;
}

void Resources::ClearCache() {
    auto& c = C();
    // The maps pointing at objects go before `owned` destroys them, so no entry is left dangling
    // while destructors run. Registered texts and loaders survive, which lets the same paths be
    // loaded again.
    c.templates.clear();
    c.assets.clear();
    c.owned.clear();
    c.failed.clear();
}

static void ReportOnce(const std::string& path, const std::string& message) {
    auto& c = C();
    // Keyed by path, not by message: a different error for the same path stays silent until
    // RegisterText, ClearRegisteredTexts or ClearCache clears the mark. The mark only quiets the
    // log; the load itself is tried again on each call.
    if (c.failed[path]) return;
    c.failed[path] = true;
    Log::Error(message);
}

namespace {

std::string BaseName(const std::string& assetPath) {
    const auto slash = assetPath.rfind('/');
    return assetPath.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The paths being loaded, outermost first: a path met again is a cycle.
class LoadingGuard {
public:
    LoadingGuard(const std::string& path, LoadContext* from) {
        auto& loading = C().loading;
        if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
            std::string chain;
            // The chain starts at the first meeting of `path`, leaving out loads that merely led
            // there: with x, a, b loading, meeting a again reports "a → b → a".
            for (auto it = std::find(loading.begin(), loading.end(), path); it != loading.end(); ++it)
                chain += *it + " \u2192 ";
            Refuse(LoadErrorKind::Cycle, "a cycle of assets: " + chain + path, path, from);
        }
        // The check comes before the push, so 64 paths may be loading at once and the 65th is
        // refused.
        if (static_cast<int>(loading.size()) >= LoadLimits::kAssetNesting)
            Refuse(LoadErrorKind::TooDeep,
                   "assets nest more than " + std::to_string(LoadLimits::kAssetNesting) + " deep", path,
                   from);
        loading.push_back(path);
    }
    // Runs only for a guard whose constructor finished. A refused path was never pushed, so
    // nothing of an outer load is popped.
    ~LoadingGuard() { C().loading.pop_back(); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    [[noreturn]] static void Refuse(LoadErrorKind kind, const std::string& message, const std::string& path,
                                    LoadContext* from) {
        // With a referring context the error names the file and field holding the reference;
        // without one it names the asset itself.
        if (from) from->Fail(kind, message);
        throw LoadError(path, "", "", message, kind);
    }
};

GameObject* BuildTemplate(const Json& j, const std::string& assetPath) {
    LoadContext ctx;
    Resources::PrepareContext(ctx, FileOf(assetPath));
    if (!j.is_object()) ctx.Expected("a template file holding one entry under \"object\"", j);
    auto entry = j.find("object");
    if (entry == j.end()) ctx.Fail("a template file holds one entry under \"object\"");
    for (const auto& [key, value] : j.items())
        if (key != "object") {
            // The field step keeps only the pointer to the key's text, which is enough because
            // Fail throws before the loop moves on.
            ctx.PushField(key.c_str());
            ctx.Fail(LoadErrorKind::UnknownKey, "a template file holds only \"object\"");
        }
    return SceneBuilder::BuildSingle(*entry, ctx, true);
}

std::unique_ptr<Object> BuildDataAsset(const Json& j, const std::string& assetPath) {
    LoadContext ctx;
    Resources::PrepareContext(ctx, FileOf(assetPath));
    if (!j.is_object()) ctx.Expected("a data asset (an object naming its class under \"type\")", j);
    auto typeKey = j.find("type");
    if (typeKey == j.end() || !typeKey->is_string()) {
        ctx.PushField("type");
        ctx.Fail("a data asset names its class under \"type\"");
    }
    const std::string& typeName = typeKey->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // Abstract classes have no `create`, so they are refused here together with unknown names and
    // classes outside DataAsset.
    if (!type || !type->create || !type->IsSubclassOf(DataAsset::StaticType())) {
        ctx.PushField("type");
        ctx.Fail(LoadErrorKind::UnknownName, "\"" + typeName + "\" is not a data-asset class");
    }
    std::unique_ptr<Object> asset = type->create();
    // The last part of the path serves as the name unless the file gives its own: "items/sword"
    // becomes "sword".
    std::string name = BaseName(assetPath);
    if (auto it = j.find("name"); it != j.end()) {
        ctx.PushField("name");
        if (!it->is_string()) ctx.Expected("a string", *it);
        name = it->get<std::string>();
        ctx.PopField();
    }
    asset->SetName(name);
    // Set before the fields are read, so errors from there on name this asset.
    ctx.objectPath = name;
    ReadComponentFields(*type, *asset, j, ctx);
    // Deferred "#id" references are filled only now, and Validate comes after them so that it sees
    // complete fields. The fixups hold views into `j` and pointers into `asset`, so both must
    // still be alive here. If a step throws, the unique_ptr frees the half-read asset.
    ctx.RunFixups();
    static_cast<DataAsset&>(*asset).Validate(ctx);
    return asset;
}

// The "object" key alone decides, so a data asset cannot have a top-level field of that name.
bool IsTemplateText(const Json& j) {
    return j.is_object() && j.contains("object");
}

}  // namespace

GameObject* Resources::BuildTemplateText(std::string_view text, const std::string& assetPath) {
    // Entered before parsing, so a reference in the text back to `assetPath` is refused as a
    // cycle, unless that path is already cached. The result is not cached, and each call builds
    // anew.
    LoadingGuard loading(assetPath, nullptr);
    return BuildTemplate(ParseDataText(text, FileOf(assetPath)), assetPath);
}

// The caller owns the result; neither `owned` nor `assets` learns of it.
std::unique_ptr<Object> Resources::BuildAssetText(std::string_view text, const std::string& assetPath) {
    LoadingGuard loading(assetPath, nullptr);
    Json j = ParseDataText(text, FileOf(assetPath));
    if (IsTemplateText(j)) throw LoadError(FileOf(assetPath), "", "object", "a template, not a data asset");
    return BuildDataAsset(j, assetPath);
}

// Throws for a broken file; nullptr (with `missing` set) when there is none.
static GameObject* LoadTemplateOrThrow(const std::string& assetPath, LoadContext* from, bool& missing) {
    auto& c = C();
    missing = false;
    // Looked up before the guard, since a finished template cannot be part of a cycle. One still
    // being built is not in the map yet, so a reference to itself goes on to the guard. A Ref that
    // no longer yields an object leads to a rebuild.
    if (auto it = c.templates.find(assetPath); it != c.templates.end())
        if (GameObject* go = it->second.Get()) return go;
    LoadingGuard loading(assetPath, from);
    if (const std::string ext = Extension(assetPath); !ext.empty() && ext != "json") {
        auto loader = c.templateLoaders.find(ext);
        if (loader == c.templateLoaders.end())
            throw LoadError(assetPath, "", "", "no template loader for \"." + ext + "\" files");
        if (!SafePath(assetPath))
            throw LoadError(assetPath, "", "", "an asset path stays inside the assets folder");
        std::string error;
        GameObject* root = loader->second(Resources::FullPath(assetPath), assetPath, error);
        if (!root) {
            if (error.empty()) error = "cannot be loaded";
            if (from)
                from->Fail(LoadErrorKind::Missing, "cannot load template \"" + assetPath + "\": " + error);
            throw LoadError(assetPath, "", "", error, LoadErrorKind::Missing);
        }
        c.templates[assetPath] = Ref<GameObject>(root);
        return root;
    }
    auto text = ReadJsonAsset(assetPath);
    if (!text) {
        missing = true;
        return nullptr;
    }
    GameObject* root = BuildTemplate(ParseDataText(*text, FileOf(assetPath)), assetPath);
    c.templates[assetPath] = Ref<GameObject>(root);
    return root;
}

GameObject* Resources::LoadTemplateFrom(const std::string& assetPath, LoadContext& from) {
    bool missing = false;
    GameObject* root = LoadTemplateOrThrow(assetPath, &from, missing);
    if (missing) from.Fail(LoadErrorKind::Missing, "cannot load template \"" + assetPath + "\": not found");
    return root;
}

GameObject* Resources::LoadTemplate(const std::string& assetPath) {
    try {
        bool missing = false;
        GameObject* root = LoadTemplateOrThrow(assetPath, nullptr, missing);
        // A missing file is not an exception on this path, so it needs its own report; `root` is
        // nullptr then.
        if (missing) ReportOnce(assetPath, "Template \"" + assetPath + "\" not found");
        return root;
    } catch (const std::exception& e) {
        ReportOnce(assetPath, e.what());
        return nullptr;
    }
}

// Throws for a broken file; nullptr (with `missing` set) when there is none.
static Object* LoadAssetOrThrow(const std::string& assetPath, const TypeInfo* wanted, LoadContext* from,
                                bool& missing) {
    auto& c = C();
    missing = false;
    // The wanted class chooses between the two loader tables, so one extension can serve both as a
    // template and as an asset.
    if (wanted && wanted->IsSubclassOf(GameObject::StaticType()))
        return LoadTemplateOrThrow(assetPath, from, missing);
    if (auto it = c.assets.find(assetPath); it != c.assets.end())
        if (!it->second->IsDestroyed()) return it->second;
    if (auto it = c.templates.find(assetPath); it != c.templates.end())
        if (GameObject* go = it->second.Get()) return go;
    LoadingGuard loading(assetPath, from);
    const std::string ext = Extension(assetPath);
    Object* result = nullptr;
    if (!ext.empty() && ext != "json") {
        auto loader = c.loaders.find(ext);
        if (loader == c.loaders.end())
            throw LoadError(assetPath, "", "", "no loader for \"." + ext + "\" files");
        if (!SafePath(assetPath))
            throw LoadError(assetPath, "", "", "an asset path stays inside the assets folder");
        std::string error;
        std::unique_ptr<Object> loaded;
        try {
            loaded = loader->second(Resources::FullPath(assetPath), error);
        } catch (const LoadError&) {
            // A LoadError already names its file and place, so it passes unchanged. It must be
            // caught first, because it is also a std::exception and would otherwise be reduced to
            // plain text.
            throw;
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!loaded) {
            if (error.empty()) error = "cannot be loaded";
            if (from) from->Fail(LoadErrorKind::Missing, "cannot load \"" + assetPath + "\": " + error);
            throw LoadError(assetPath, "", "", error, LoadErrorKind::Missing);
        }
        const std::string name = BaseName(assetPath);
        // Drops the folder and the last extension: "textures/wood.png" is named "wood".
        loaded->SetName(name.substr(0, name.rfind('.')));
        result = Resources::Adopt(std::move(loaded));
    } else {
        auto text = ReadJsonAsset(assetPath);
        if (!text) {
            missing = true;
            return nullptr;
        }
        Json j = ParseDataText(*text, FileOf(assetPath));
        if (IsTemplateText(j)) {
            GameObject* root = BuildTemplate(j, assetPath);
            c.templates[assetPath] = Ref<GameObject>(root);
            result = root;
        } else {
            result = Resources::Adopt(BuildDataAsset(j, assetPath));
        }
    }
    // A GameObject is kept out of `assets`, whose entries are trusted to stay allocated; JSON
    // templates were stored as a Ref above.
    if (!dynamic_cast<GameObject*>(result)) c.assets[assetPath] = result;
    return result;
}

static bool IsWanted(Object* result, const TypeInfo* wanted) {
    // A GameObject passes whatever class is wanted, because the reference codec can still take a
    // matching component from it. `result` must not be null when `wanted` is given.
    return !wanted || dynamic_cast<GameObject*>(result) || result->GetType().IsSubclassOf(*wanted);
}

Object* Resources::LoadAssetFrom(const std::string& assetPath, const TypeInfo* wanted, LoadContext& from) {
    bool missing = false;
    Object* result = LoadAssetOrThrow(assetPath, wanted, &from, missing);
    if (missing) from.Fail(LoadErrorKind::Missing, "cannot load \"" + assetPath + "\": not found");
    // The reference codec turns this nullptr into an error at the field being read.
    if (!IsWanted(result, wanted)) return nullptr;
    return result;
}

static Object* LoadAssetAny(const std::string& assetPath, const TypeInfo* wanted) {
    try {
        bool missing = false;
        Object* result = LoadAssetOrThrow(assetPath, wanted, nullptr, missing);
        if (missing) {
            ReportOnce(assetPath, "Asset \"" + assetPath + "\" not found");
            return nullptr;
        }
        // A result of the wrong class gives nullptr without a log line, though the asset stays
        // cached.
        return result && IsWanted(result, wanted) ? result : nullptr;
    } catch (const std::exception& e) {
        ReportOnce(assetPath, e.what());
        return nullptr;
    }
}

bool Resources::PreloadTemplate(const std::string& assetPath) {
    try {
        bool missing = false;
        // Failures are neither logged nor marked as reported, so a later LoadTemplate of the same
        // path still logs the reason.
        return LoadTemplateOrThrow(assetPath, nullptr, missing) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

bool Resources::PreloadAsset(const std::string& assetPath) {
    try {
        bool missing = false;
        // With no wanted class, a JSON file holding a template is built and cached as one.
        return LoadAssetOrThrow(assetPath, nullptr, nullptr, missing) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

Object* Resources::LoadAsset(const std::string& assetPath, const TypeInfo* wanted) {
    return LoadAssetAny(assetPath, wanted);
}

std::vector<Object*> Resources::LoadAllIn(const std::string& folder, const TypeInfo& type) {
    std::vector<std::string> paths;
    const std::string prefix = folder + "/";
    // Direct children only: for "items", "items/sword" is taken and "items/old/axe" is not.
    for (const auto& [path, text] : C().texts)
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
            paths.push_back(path);
    std::error_code ec;
    if (SafePath(folder))
        for (const auto& entry : std::filesystem::directory_iterator(FullPath(folder), ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string path = prefix + entry.path().stem().string();
            // A path both registered and on disk is listed once; its registered text is the one
            // read.
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
        }
    // Directory order is unspecified, so sorting gives the result a stable order.
    std::sort(paths.begin(), paths.end());
    std::vector<Object*> out;
    // Broken files are logged and skipped. No class is passed on, so the test here decides, and a
    // template counts by the type of its GameObject, not by its components.
    for (const std::string& p : paths)
        if (Object* o = LoadAssetAny(p, nullptr); o && o->GetType().IsSubclassOf(type)) out.push_back(o);
    return out;
}

}  // namespace Engine
