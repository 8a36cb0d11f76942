/*
 * Spreads one fill percentage over a mesh's blend shapes in order. Init must have found the
 * renderer and the shape count before SetPercent has an effect.
 */
#include "gameplay/BlandShape.h"

#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace {
const bool registered = Reflect::Register<BlandShape>("BlandShape").Field("m_debugVal", &BlandShape::m_debugVal);
}  // namespace

void BlandShape::Awake() {
    Init();
}

void BlandShape::Init() {
    skinnedMeshRenderer = GetComponent<Engine::SkinnedMeshRenderer>();
    const Engine::Mesh* mesh = skinnedMeshRenderer ? skinnedMeshRenderer->SharedMesh() : nullptr;
    blendShapeCount = mesh != nullptr ? mesh->BlendShapeCount() : 0;
}

void BlandShape::SetPercent(float percent) {
    m_percent = percent;
    if (blendShapeCount <= 0 || !skinnedMeshRenderer) {
        return;
    }
    // With 4 shapes the width is 25, so 60 percent gives weights 100, 100 and 40 and leaves the
    // fourth shape alone. The shape count ends the loop for fills above 100.
    const float width = 100.0f / static_cast<float>(blendShapeCount);
    for (int k = 0;; ++k) {
        int weight = 100;
        if (!(percent > width)) {
            // Saturating cast: a far negative or NaN percent must not overflow the int.
            weight = Engine::Mathf::Clamp(Engine::Mathf::Detail::SaturateToInt(percent / width * 100.0f), 0, 100);
        }
        skinnedMeshRenderer->SetBlendShapeWeight(k, static_cast<float>(weight));
        percent -= width;
        if (percent <= 0.0f || k + 1 >= blendShapeCount) {
            return;
        }
    }
}
