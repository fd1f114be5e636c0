#include "engine/core/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_builder.h"
#include "engine/platform/application.h"

namespace Engine {

ENGINE_REGISTER(DataAsset) {}

namespace {
using Loader = Resources::Loader;
struct Cache {
    std::map<std::string, std::string> texts;  // registered JSON texts
    std::unordered_map<std::string, Loader> loaders;
    std::unordered_map<std::string, Ref<GameObject>> templates;
    std::unordered_map<std::string, Object*> assets;
    std::vector<std::unique_ptr<Object>> owned;
    std::unordered_map<std::string, bool> failed;  // reported once
};
Cache& C() {
    static Cache c;
    return c;
}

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
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

[[maybe_unused]] const bool kHooks = [] {
    Runtime::RegisterLifetimeHooks({}, [] { Resources::ClearCache(); });
    return true;
}();
}  // namespace

std::string Resources::FullPath(const std::string& assetPath) { return Application::AssetsPath() + "/" + assetPath; }

std::optional<std::string> Resources::ReadText(const std::string& assetPath) {
    auto& c = C();
    if (auto it = c.texts.find(assetPath); it != c.texts.end()) return it->second;
    if (!SafePath(assetPath)) return std::nullopt;
    std::ifstream in(FullPath(assetPath) + ".json", std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Resources::RegisterText(const std::string& assetPath, std::string json) {
    C().texts[assetPath] = std::move(json);
    C().failed.erase(assetPath);
}

void Resources::ClearRegisteredTexts() {
    C().texts.clear();
    C().failed.clear();
}

void Resources::RegisterLoader(const std::string& extension, Loader loader) { C().loaders[extension] = std::move(loader); }

Object* Resources::Adopt(std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    C().owned.push_back(std::move(asset));
    return raw;
}

void Resources::ClearCache() {
    auto& c = C();
    c.templates.clear();
    c.assets.clear();
    c.owned.clear();
    c.failed.clear();
}

static void ReportOnce(const std::string& path, const std::string& message) {
    auto& c = C();
    if (c.failed[path]) return;
    c.failed[path] = true;
    Log::Error(message);
}

static Object* LoadAssetAny(const std::string& assetPath, const TypeInfo* wanted);

static LoadContext MakeContext(const std::string& assetPath) {
    LoadContext ctx;
    ctx.file = assetPath + ".json";
    ctx.loadAsset = [](const std::string& path, const TypeInfo* wanted) { return LoadAssetAny(path, wanted); };
    return ctx;
}

GameObject* Resources::LoadTemplate(const std::string& assetPath) {
    auto& c = C();
    if (auto it = c.templates.find(assetPath); it != c.templates.end())
        if (GameObject* go = it->second.Get()) return go;
    auto text = ReadText(assetPath);
    if (!text) {
        ReportOnce(assetPath, "Template \"" + assetPath + "\" not found");
        return nullptr;
    }
    try {
        Json j = Json::parse(*text);
        LoadContext ctx = MakeContext(assetPath);
        if (!j.is_object() || !j.contains("object")) ctx.Fail("a template file holds one entry under \"object\"");
        Json list = Json::array({j["object"]});
        auto roots = SceneBuilder::Build(list, ctx, true);
        c.templates[assetPath] = Ref<GameObject>(roots.front());
        return roots.front();
    } catch (const std::exception& e) {
        ReportOnce(assetPath, e.what());
        return nullptr;
    }
}

static Object* LoadDataAsset(const std::string& assetPath, const std::string& text) {
    Json j = Json::parse(text);
    LoadContext ctx = MakeContext(assetPath);
    if (j.is_object() && j.contains("object")) return Resources::LoadTemplate(assetPath);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.Fail("a data asset names its class under \"type\"");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create || !type->IsSubclassOf(DataAsset::StaticType()))
        ctx.Fail("\"" + typeName + "\" is not a data-asset class");
    std::unique_ptr<Object> asset = type->create();
    std::string name = assetPath.substr(assetPath.rfind('/') == std::string::npos ? 0 : assetPath.rfind('/') + 1);
    asset->SetName(j.value("name", name));
    ctx.objectPath = asset->name();
    ReadComponentFields(*type, *asset, j, ctx);
    ctx.RunFixups();
    return Resources::Adopt(std::move(asset));
}

static Object* LoadAssetAny(const std::string& assetPath, const TypeInfo* wanted) {
    auto& c = C();
    if (wanted && wanted->IsSubclassOf(GameObject::StaticType())) return Resources::LoadTemplate(assetPath);
    if (auto it = c.assets.find(assetPath); it != c.assets.end())
        if (!it->second->IsDestroyed()) return it->second;
    std::string ext = Extension(assetPath);
    Object* result = nullptr;
    try {
        if (!ext.empty() && ext != "json") {
            auto loader = c.loaders.find(ext);
            if (loader == c.loaders.end()) throw std::runtime_error("no loader for \"." + ext + "\" files: " + assetPath);
            if (!SafePath(assetPath)) throw std::runtime_error("asset path leaves the assets folder: " + assetPath);
            std::string error;
            std::unique_ptr<Object> loaded = loader->second(Resources::FullPath(assetPath), error);
            if (!loaded) throw std::runtime_error(assetPath + ": " + (error.empty() ? "cannot be loaded" : error));
            std::string name = assetPath.substr(assetPath.rfind('/') == std::string::npos ? 0 : assetPath.rfind('/') + 1);
            loaded->SetName(name.substr(0, name.rfind('.')));
            result = Resources::Adopt(std::move(loaded));
        } else {
            auto text = Resources::ReadText(assetPath);
            if (!text) {
                ReportOnce(assetPath, "Asset \"" + assetPath + "\" not found");
                return nullptr;
            }
            result = LoadDataAsset(assetPath, *text);
        }
    } catch (const std::exception& e) {
        ReportOnce(assetPath, e.what());
        return nullptr;
    }
    if (!result) return nullptr;
    if (!dynamic_cast<GameObject*>(result)) c.assets[assetPath] = result;
    if (wanted && !result->GetType().IsSubclassOf(*wanted) && !dynamic_cast<GameObject*>(result)) return nullptr;
    return result;
}

Object* Resources::LoadAsset(const std::string& assetPath, const TypeInfo* wanted) { return LoadAssetAny(assetPath, wanted); }

std::vector<Object*> Resources::LoadAllIn(const std::string& folder, const TypeInfo& type) {
    std::vector<std::string> paths;
    const std::string prefix = folder + "/";
    for (const auto& [path, text] : C().texts)
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) paths.push_back(path);
    std::error_code ec;
    if (SafePath(folder))
        for (const auto& entry : std::filesystem::directory_iterator(FullPath(folder), ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string path = prefix + entry.path().stem().string();
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
        }
    std::sort(paths.begin(), paths.end());
    std::vector<Object*> out;
    for (const std::string& p : paths)
        if (Object* o = LoadAssetAny(p, nullptr); o && o->GetType().IsSubclassOf(type)) out.push_back(o);
    return out;
}

}  // namespace Engine
