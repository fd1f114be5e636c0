// Data assets that can be overridden and found by class.
//
// A class derives from ScriptableOverride of itself and keeps its assets under
// "resources/<ClassName>/", one JSON file each:
//
//     class AudioTable : public StudioWorbel::Tools::ScriptableOverride<AudioTable> {
//         ENGINE_OBJECT(AudioTable, StudioWorbel::Tools::ScriptableOverride<AudioTable>)
//     public:
//         float volume = 1.0f;
//         template <class V> void Fields(V& v) { Base::Fields(v); v("volume", volume); }
//     };
//
//     for (AudioTable* t : AudioTable::GetDatas()) ...   // every asset, loaded once
//     AudioTable* main = AudioTable::GetDefaultData();   // the one flagged IsDefault, else the first
//
// GetDatas loads the folder the first time it is asked, calls Init() once on each asset in load order and
// keeps the list for the runtime's life; a new runtime starts with an empty cache. The default asset is the
// first one flagged IsDefault; later flags are cleared so exactly one asset is the default. With no flag
// set, the first asset becomes the default and is flagged.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/resources.h"

namespace StudioWorbel::Tools {

class ScriptableOverrideBase : public Engine::DataAsset {
    ENGINE_OBJECT(ScriptableOverrideBase, Engine::DataAsset)
public:
    // Called once per asset when its class's assets are first loaded.
    virtual void Init() {}

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }

    // Forgets every loaded list and default (done on each runtime's start and stop).
    static void ResetCaches();

protected:
    struct ClassCache {
        bool loaded = false;
        std::vector<ScriptableOverrideBase*> datas;
        ScriptableOverrideBase* defaultData = nullptr;
    };
    // The cache of one class; emptied when a runtime starts or stops.
    static ClassCache& CacheOf(std::type_index type);
    // Loads `folder` with `load` once for `type`, calling Init on each asset in order.
    static ClassCache& EnsureLoaded(std::type_index type, std::vector<ScriptableOverrideBase*> (*load)());
};

// A fresh unique identifier text (36 lowercase hexadecimal characters and hyphens).
std::string NewGuidText();

template <class T>
class ScriptableOverride : public ScriptableOverrideBase {
public:
    bool IsDefault = false;
    std::string GUID;  // stable identifier of the asset; empty until InitGUID
    std::string id;    // designer note

    template <class V>
    void Fields(V& v) {
        ScriptableOverrideBase::Fields(v);
        v("IsDefault", IsDefault);
        v("GUID", GUID);
        v("id", id);
    }

    // Every asset of class T from "resources/<T>/", in file name order.
    static std::vector<T*> GetDatas() {
        ClassCache& cache = EnsureLoaded(typeid(T), &LoadAsBase);
        std::vector<T*> out;
        out.reserve(cache.datas.size());
        for (ScriptableOverrideBase* d : cache.datas) out.push_back(static_cast<T*>(d));
        return out;
    }

    // The default asset of class T; nullptr when there is none.
    static T* GetDefaultData() {
        ClassCache& cache = EnsureLoaded(typeid(T), &LoadAsBase);
        T* current = static_cast<T*>(cache.defaultData);
        if (current && !current->IsDefault) current = nullptr;
        if (!current) {
            for (ScriptableOverrideBase* d : cache.datas) {
                T* t = static_cast<T*>(d);
                if (!t->IsDefault) continue;
                if (!current)
                    current = t;
                else
                    t->IsDefault = false;
            }
        }
        if (!current && !cache.datas.empty()) {
            current = static_cast<T*>(cache.datas.front());
            current->IsDefault = true;
        }
        cache.defaultData = current;
        return current;
    }

    void InitGUID() {
        if (GUID.empty()) GUID = NewGuidText();
    }

private:
    static std::vector<ScriptableOverrideBase*> LoadAsBase() {
        std::vector<ScriptableOverrideBase*> out;
        for (T* t : Engine::Resources::LoadAll<T>(T::StaticType().name)) out.push_back(t);
        return out;
    }
};

}  // namespace StudioWorbel::Tools
