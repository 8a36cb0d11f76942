/*
 * Stamps one number on a mesh by reading a whole coordinate channel, overwriting one component and
 * writing the channel back. Awake settles which filter and which number to use, then hands over to
 * SetOffset, which can be called again with another value.
 */
#include "gameplay/effects/VertexAnimationShifter.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/math/Vector4.h"
#include "platform/reflect/TypeRegistry.h"

#include <span>
#include <vector>

namespace VertexAnimation {
namespace {
const bool registered = Reflect::Register<VertexAnimationShifter>("VertexAnimation.VertexAnimationShifter")
                            .Field("filter", &VertexAnimationShifter::filter)
                            .Field("offset", &VertexAnimationShifter::offset);

constexpr int kPhaseChannel = 3;
constexpr float kRandomRange = 1000.0f;
}  // namespace

void VertexAnimationShifter::Awake() {
    if (!filter) filter = GetComponent<Engine::MeshFilter>();
    // The cast drops the fraction, so a random value of 0.7314 becomes 731.
    SetOffset(offset > 0 ? offset : static_cast<int>(Engine::Random::Value() * kRandomRange));
}

// Takes the value as given, zero and negatives included, since the random choice is made in Awake.
// The offset field is not updated.
void VertexAnimationShifter::SetOffset(int value) {
    Engine::Mesh* mesh = filter ? filter->Mesh() : nullptr;
    if (mesh == nullptr) {
        Engine::Debug::LogError("VertexAnimation.VertexAnimationShifter on '{}' has no mesh filter with a mesh; "
                                "give it one to shift its animation",
                                GetGameObject().Path());
        return;
    }
    std::vector<Engine::Vector4> uvs;
    // All four components are read so that x, y and w go back unchanged.
    mesh->GetUVs(kPhaseChannel, uvs);
    for (Engine::Vector4& uv : uvs) uv.z = static_cast<float>(value);
    mesh->SetUVs(kPhaseChannel, std::span<const Engine::Vector4>(uvs));
}

}  // namespace VertexAnimation
