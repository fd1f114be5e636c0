// Private to the engine: the GL context's lifetime, for code that owns GL objects.
#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

class GlContext {
public:
    static bool IsCurrent();
    // Changes each time a context is created: GL names from an older one are void, not to be deleted.
    static uint64_t Generation();
    // Runs just before the context is destroyed (GL objects must be released then).
    static void OnBeforeClose(std::function<void()> fn);
};

}  // namespace Engine
