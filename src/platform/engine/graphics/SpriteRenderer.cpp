/*
 * Computes the world box of a sprite as mirrored, and registers the renderer's fields during
 * static initialisation.
 */
#include "platform/engine/graphics/SpriteRenderer.h"

#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

bool RegisterSpriteRenderer() {
    return Reflect::Register<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("m_sprite", &SpriteRenderer::m_sprite)
        .Field("m_color", &SpriteRenderer::m_color)
        .Field("m_flipX", &SpriteRenderer::m_flipX)
        .Field("m_flipY", &SpriteRenderer::m_flipY);
}

namespace {
const bool registered = RegisterSpriteRenderer();
}

Engine::Bounds SpriteRenderer::Bounds() const {
    const Engine::Sprite* sprite = m_sprite.Get();
    if (sprite == nullptr) return Engine::Bounds(GetTransform().Position(), Vector3::Zero);
    Engine::Bounds local = sprite->Bounds();
    // The pivot is the local origin, so negating the centre mirrors the box about it and the size
    // stays: centre (1, 0.5) flipped in x becomes (-1, 0.5).
    if (m_flipX) local.center.x = -local.center.x;
    if (m_flipY) local.center.y = -local.center.y;
    return WorldBounds(GetTransform(), local);
}

}  // namespace Engine
