// The registry through which animation clips write values into objects, so the animation module needs to
// know nothing of the renderer or the UI.
//
// A clip curve binds {path, type, property}: `path` finds the target object below the animated object
// ("" is the object itself, "Arm/Hand" a descendant), `type` names a component class (or "GameObject"),
// `property` the value. A binding carries 1 to 4 curves, one per value component (x, y, z / r, g, b, a).
// Other modules register setters for the properties they own:
//
//     AnimatedProperty::Register("Renderer", "material._Color",
//         [](Object& target, const float* v, int n) { ... static_cast<Renderer&>(target) ... });
//
// The setter receives the first component of the target object whose class is `type` or derives from it
// (the object itself for "GameObject"). A setter registered for a base class serves its subclasses.
// Built in: "Transform" localPosition, localEulerAngles, localScale; "GameObject" active (a value above
// 0.5 activates). Without a registered setter, a binding of one value writes the component's designer
// field of that name when it is a number, and a binding of four values a colour or Vec4 field (through the
// class's field list), which covers component floats such as an occlusion amount.
#pragma once

#include <functional>
#include <string>

namespace Engine {

class Object;
class GameObject;

class AnimatedProperty {
public:
    using Setter = std::function<void(Object& target, const float* values, int count)>;

    static void Register(const std::string& type, const std::string& property, Setter setter);
    // The setter for `type` or its nearest registered base class; nullptr when none.
    static const Setter* Find(const std::string& type, const std::string& property);

    // Whether a binding of `type` and `property` can write anything: a setter or a designer field of that
    // name on the class or one of its subclasses (the target found at run time may be either).
    static bool Writable(const std::string& type, const std::string& property);

    // Applies `values` to the binding's target below `root`. False when the object, the component or the
    // property cannot be found (the caller reports it once).
    static bool Apply(GameObject& root, const std::string& path, const std::string& type,
                      const std::string& property, const float* values, int count);
};

}  // namespace Engine
