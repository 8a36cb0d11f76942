#pragma once
// A picture cut from a texture: a pixel rectangle of it, a pivot and a scale. Content authors
// one as an asset ("type": "Sprite", fields m_texture, m_rect {"x", "y", "width", "height"},
// m_pivot, m_pixelsPerUnit, and m_border for sliced UI images). Main thread only.

#include "platform/engine/graphics/Texture2D.h"
#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"

#include <memory>

namespace Engine {

class Sprite : public Object {
public:
    Sprite() = default;

    // `rect` is in pixels of `texture`, from its lower-left corner; `pivot` is normalised in
    // the rect ((0, 0) its lower-left corner, (1, 1) its upper-right). The texture must
    // outlive the sprite's use of it.
    static std::unique_ptr<Sprite> Create(Texture2D& texture, const Engine::Rect& rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    Texture2D* Texture() const { return m_texture.Get(); }
    Engine::Rect Rect() const { return m_rect; }
    Vector2 Pivot() const { return m_pivot; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    // Pixels of the rect's left, bottom, right and top edges that a sliced image keeps at
    // their size while it stretches the middle.
    Vector4 Border() const { return m_border; }
    void SetBorder(Vector4 border) { m_border = border; }
    // In local units, the pivot at the origin: size = rect size / pixelsPerUnit, no depth.
    Engine::Bounds Bounds() const;

private:
    friend bool RegisterSprite();

    Handle<Texture2D> m_texture;
    Engine::Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.0f;
    Vector4 m_border;
};

}  // namespace Engine
