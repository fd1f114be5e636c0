// PathSaved: a Bezier path (see curve.h) stored as a data asset; PathViewer: the component that shows one.
//
// PathViewer's colours and switches drive the authoring view of the path; at run time it only offers
// ComputePath(), which samples its asset's path.
#pragma once

#include "engine/core/component.h"
#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "toolkit/curve/curve.h"

namespace StudioWorbel::Tools {

class PathSaved : public Engine::DataAsset {
    ENGINE_OBJECT(PathSaved, Engine::DataAsset)
public:
    Curve path;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("path", path);
    }
};

class PathViewer : public Engine::Component {
    ENGINE_OBJECT(PathViewer, Engine::Component)
public:
    Engine::Ref<PathSaved> path;
    bool alwaysVisible = false;
    bool showPath = true;
    Engine::Rgba pathColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool showPreComputedPath = false;
    Engine::Rgba computedPathColor{0.5f, 0.5f, 0.5f, 1.0f};

    PathViewer() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("path", path);
        v("alwaysVisible", alwaysVisible);
        v("showPath", showPath);
        v("pathColor", pathColor);
        v("showPreComputedPath", showPreComputedPath);
        v("computedPathColor", computedPathColor);
    }

    // Samples the asset's path; nothing without an asset.
    void ComputePath();
};

}  // namespace StudioWorbel::Tools
