// Objects made in memory (material instances, generated meshes, capture targets...) rather than loaded.
//
// Resources::CreateInMemory hands them here. Each lives until the first of: it is destroyed
// (Object::Destroy), its owner is destroyed, or the runtime ends; its memory goes with it then, so a
// scene that makes and drops such objects all day does not grow.
//
//     Material* copy = Resources::CreateInMemory<Material>(renderer);  // freed with the renderer
//
// An owner can be any engine object. Whoever keeps a raw pointer to an owned object past its owner's
// life must hold a Ref instead (it tests dead afterwards).
#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

class Object;

class InMemoryObjects {
public:
    static Object* Adopt(std::unique_ptr<Object> object, Object* owner);
    // Frees an in-memory object (no-op for any other). Its handles test dead afterwards.
    static void Free(Object* object);
    // Frees everything `owner` owns.
    static void FreeOwnedBy(const Object* owner);
    static size_t Count();
    // Frees everything (the runtime's end).
    static void Clear();
};

}  // namespace Engine
