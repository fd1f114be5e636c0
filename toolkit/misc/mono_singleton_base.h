// MonoSingletonBase: what every singleton component shares, whatever its class.
//
// `env` names the environment that registered the component ("NOENV" until one does); `quit` is set for
// all singleton classes at once when the application quits, after which no singleton component is searched
// for or created any more. Init and Deinit are the subclasses' set-up and removal; they never go into the
// moment of creation. See mono_singleton.h for the life of one component.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace StudioWorbel::Tools {

class MonoSingletonBase : public Engine::Component {
    ENGINE_OBJECT(MonoSingletonBase, Engine::Component)
public:
    static constexpr const char* DEFAULT_ENV_VALUE = "NOENV";

    std::string env = DEFAULT_ENV_VALUE;

    // Taken by an environment already.
    bool IsManaged() const;

    // Set up once, when the component is registered.
    virtual void Init() {}
    // Removal: when destroyed, and for a duplicate before its first frame.
    virtual void Deinit() {}

    // Logs "<user>: no <typeName> in the scene" the first time this runtime asks for that pair.
    static void ReportMissing(const std::string& typeName, std::string_view user);

    static bool quit() { return _quit; }
    static void SetQuit(bool value) { _quit = value; }

private:
    static bool _quit;  // reset on every runtime start
};

}  // namespace StudioWorbel::Tools
