#pragma once
// Puts a vertex-animation phase on the mesh of this object: the third component of every
// texture-channel-3 coordinate, which the vertex-animation shader takes as its phase, so copies
// of one animated mesh do not move in step. Set once when the component wakes (Awake), on the
// filter's own copy of the mesh (MeshFilter::Mesh), so the shared mesh keeps its values.
// Main thread only.

#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"

namespace VertexAnimation {

class VertexAnimationShifter : public Engine::Component {
public:
    // Authored; the filter defaults to the one on this object.
    Engine::Handle<Engine::MeshFilter> filter;
    int offset = 0;  // 0 or less: a random whole number in 0..1000 (the global generator)

    // Writes `value` as channel 3's z of every vertex of the filter's own mesh copy; logs an
    // error without a filter or a mesh.
    void SetOffset(int value);

    void Awake() override;
};

}  // namespace VertexAnimation
