#pragma once
// Draws a sprite in the object's plane, tinted by a colour, optionally mirrored. Its sorting
// order (Renderer) places it among other sprites. Main thread only.

#include "platform/engine/graphics/Renderer.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/math/Color.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;

    Engine::Sprite* Sprite() const { return m_sprite.Get(); }
    void SetSprite(Engine::Sprite* sprite) { m_sprite = sprite; }
    Engine::Color Color() const { return m_color; }
    void SetColor(const Engine::Color& color) { m_color = color; }
    // Mirrors about the pivot.
    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool FlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }

    // The sprite's bounds (mirrored as drawn) in world space; a point at the object's
    // position when there is no sprite.
    Engine::Bounds Bounds() const override;

private:
    friend bool RegisterSpriteRenderer();

    Handle<Engine::Sprite> m_sprite;
    Engine::Color m_color = Engine::Color::White;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace Engine
