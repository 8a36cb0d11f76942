#include "platform/engine/graphics/Sprite.h"

#include "platform/engine/graphics/Texture2D.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

bool RegisterSprite() {
    // m_rect reads as the record "Rect", registered with Camera's viewport.
    return Reflect::Register<Sprite>("Sprite")
        .Field("m_texture", &Sprite::m_texture)
        .Field("m_rect", &Sprite::m_rect)
        .Field("m_pivot", &Sprite::m_pivot)
        .Field("m_pixelsPerUnit", &Sprite::m_pixelsPerUnit)
        .Field("m_border", &Sprite::m_border);
}

namespace {
const bool registered = RegisterSprite();
}

std::unique_ptr<Sprite> Sprite::Create(Texture2D& texture, const Engine::Rect& rect, Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(texture.Name());
    sprite->m_texture = &texture;
    sprite->m_rect = rect;
    sprite->m_pivot = pivot;
    sprite->m_pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Engine::Bounds Sprite::Bounds() const {
    // Content may hold a zero scale; one pixel per unit beats dividing by zero.
    const float ppu = m_pixelsPerUnit > 0.0f ? m_pixelsPerUnit : 1.0f;
    const Vector3 size(m_rect.width / ppu, m_rect.height / ppu, 0.0f);
    const Vector3 center((0.5f - m_pivot.x) * size.x, (0.5f - m_pivot.y) * size.y, 0.0f);
    return Engine::Bounds(center, size);
}

}  // namespace Engine
