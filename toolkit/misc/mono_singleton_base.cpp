/*
 * Keeps the state that singleton components share across classes: the quit flag and the set of
 * missing-singleton warnings already logged. A start hook registered during static initialisation
 * clears both, so a new runtime can create singletons and warn again.
 */
#include "toolkit/misc/mono_singleton_base.h"

#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "toolkit/misc/managed_environment.h"

namespace StudioWorbel::Tools {

bool MonoSingletonBase::_quit = false;

namespace {
std::set<std::pair<std::string, std::string>>& Reported() {
    static std::set<std::pair<std::string, std::string>> reported;
    return reported;
}

[[maybe_unused]] const bool g_quitReset = [] {
    Engine::Runtime::RegisterLifetimeHooks(
        [] {
            MonoSingletonBase::SetQuit(false);
            Reported().clear();
        },
        {});
    return true;
}();
}  // namespace

void MonoSingletonBase::ReportMissing(const std::string& typeName, std::string_view user) {
    // The second member of emplace's result is true only for a newly inserted pair, so repeated
    // calls stay silent.
    if (Reported().emplace(typeName, std::string(user)).second)
        Engine::Log::Warning(std::string(user) + ": no " + typeName + " in the scene");
}

bool MonoSingletonBase::IsManaged() const {
    // The second test matters only while env is still "NOENV": it is then true only if the current
    // environment bears that very name.
    return env != DEFAULT_ENV_VALUE || env == ManagedEnvironment::CurrentEnvironment();
}

ENGINE_REGISTER(MonoSingletonBase) {}

}  // namespace StudioWorbel::Tools
