#include "toolkit/misc/mono_singleton_base.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "toolkit/misc/managed_environment.h"

namespace StudioWorbel::Tools {

bool MonoSingletonBase::_quit = false;

namespace {
[[maybe_unused]] const bool g_quitReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { MonoSingletonBase::SetQuit(false); }, {});
    return true;
}();
}  // namespace

bool MonoSingletonBase::IsManaged() const {
    return env != DEFAULT_ENV_VALUE || env == ManagedEnvironment::CurrentEnvironment();
}

ENGINE_REGISTER(MonoSingletonBase) {}

}  // namespace StudioWorbel::Tools
