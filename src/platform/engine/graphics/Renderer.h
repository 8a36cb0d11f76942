#pragma once
// Base of the components a renderer draws: materials (one per submesh), a sorting order and
// world bounds. A disabled renderer (Component::SetEnabled) is not drawn. Materials are
// shared assets; Material() gives this renderer its own copy, made on first use, so changing
// it leaves other renderers alone. Copies of a renderer (Instantiate) share its materials,
// including a copy made by Material() while this renderer lives; calling Material() on the
// copy gives the copy its own. Main thread only.

#include "platform/engine/graphics/Material.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Bounds.h"
#include "platform/object/Object.h"

#include <memory>
#include <vector>

namespace Engine {

class Transform;

class Renderer : public Component {
public:
    ~Renderer() override;

    const std::vector<Handle<Engine::Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<Handle<Engine::Material>> materials) { m_materials = std::move(materials); }
    // The first material; null when there is none.
    Engine::Material* SharedMaterial() const;
    // Replaces the first material (adds it when there is none).
    void SetSharedMaterial(Engine::Material* material);

    // This renderer's own copy of the first material (or of each), owned by the renderer;
    // null where there is no material.
    Engine::Material* Material();
    std::vector<Engine::Material*> Materials();

    // Higher draws later (on top) among renderers of one sorting layer.
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // In world space, for the object's current pose.
    virtual Engine::Bounds Bounds() const = 0;

protected:
    Renderer() = default;
    // The world box around a local box under `transform`.
    static Engine::Bounds WorldBounds(const Transform& transform, const Engine::Bounds& local);

private:
    friend bool RegisterRenderer();

    Engine::Material* OwnCopy(std::size_t index);

    std::vector<Handle<Engine::Material>> m_materials;
    int m_sortingOrder = 0;
    std::vector<std::unique_ptr<Engine::Material>> m_ownMaterials;
};

}  // namespace Engine
