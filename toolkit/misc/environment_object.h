// IEnvironmentObject: what every singleton kept in a managed environment implements.
//
// OnClose is called when the object is replaced in its environment's table, or when that environment is
// closed as a whole. Components destroy themselves there; plain singletons run their Deinit.
#pragma once

namespace StudioWorbel::Tools {

class IEnvironmentObject {
public:
    virtual ~IEnvironmentObject() = default;
    virtual void OnClose() = 0;
};

}  // namespace StudioWorbel::Tools
