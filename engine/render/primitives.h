// Procedural meshes with normals and texture coordinates, sized like the usual unit primitives.
//
//   Mesh* ball = Primitives::Sphere();                 // shared, cached per shape and detail
//   GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube);  // with filter, renderer, Lit
//
// Cube, Sphere (diameter 1), Cylinder (height 2, diameter 1), Capsule (height 2, diameter 1), Cone
// (height 1, base diameter 1), Plane (10 x 10 in XZ, facing +Y), Quad (1 x 1 in XY, facing -Z, i.e. the
// camera at the default position looking +Z sees its front), Torus (ring radius 0.5, tube 0.15).
// Texture coordinates cover the unit square on each face (cube), or wrap around (round shapes).
#pragma once

#include <string>

#include "engine/render/mesh.h"

namespace Engine {

class GameObject;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Torus };

class Primitives {
public:
    static Mesh* Cube();
    static Mesh* Sphere(int segments = 32, int rings = 16);
    static Mesh* Cylinder(int segments = 32);
    static Mesh* Capsule(int segments = 32, int rings = 8);
    static Mesh* Cone(int segments = 32);
    static Mesh* Plane(int divisions = 10);
    static Mesh* Quad();
    static Mesh* Torus(int segments = 32, int sides = 16);
    static Mesh* Get(PrimitiveType type);
    // "Cube", "Sphere"...: for data files ("@primitives/Sphere" is not a path; use this by name).
    static Mesh* ByName(const std::string& name);

    // An object with a MeshFilter and a MeshRenderer using the "Lit" shader.
    static GameObject* CreatePrimitive(PrimitiveType type);
};

}  // namespace Engine
