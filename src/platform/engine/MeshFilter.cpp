/*
 * Registers MeshFilter and its m_mesh field for reflection while the program's static objects are
 * being initialised.
 */
#include "platform/engine/MeshFilter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

bool RegisterMeshFilter() {
    return Reflect::Register<MeshFilter>("MeshFilter").Field("m_mesh", &MeshFilter::m_mesh);
}

namespace {
const bool registered = RegisterMeshFilter();
}

}  // namespace Engine
