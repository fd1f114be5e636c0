// Private to the renderer: the GPU copies of meshes, rebuilt when a mesh's version changes.
#pragma once

#include "engine/gpu/gpu_device.h"

namespace Engine {

class Mesh;

// Buffers of `mesh`, (re)built when its version changed; null for an empty mesh. Needs a GPU context.
const GpuMeshBuffers* MeshBuffers(const Mesh& mesh);
// Drops the GPU copies of destroyed meshes.
void SweepMeshBuffers();

}  // namespace Engine
