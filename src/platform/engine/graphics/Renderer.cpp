/*
 * Manages a renderer's material slots and boxes its bounds in world space. Material() and
 * Materials() go through OwnCopy, which puts a private copy in the slot, so SharedMaterial()
 * returns that copy afterwards. The slots are handles; m_ownMaterials owns the copies.
 */
#include "platform/engine/graphics/Renderer.h"

#include "platform/engine/graphics/Material.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Engine {

bool RegisterRenderer() {
    return Reflect::Register<Renderer>("Renderer")
        .Field("m_materials", &Renderer::m_materials)
        .Field("m_sortingOrder", &Renderer::m_sortingOrder);
}

namespace {
const bool registered = RegisterRenderer();
}

Renderer::~Renderer() = default;

Engine::Material* Renderer::SharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front().Get(); }

void Renderer::SetSharedMaterial(Engine::Material* material) {
    if (m_materials.empty()) {
        m_materials.emplace_back(material);
    } else {
        m_materials.front() = material;
    }
}

Engine::Material* Renderer::OwnCopy(std::size_t index) {
    Engine::Material* current = m_materials[index].Get();
    if (current == nullptr) return nullptr;
    // Searches all the copies, not one per slot, so a copy moved to another slot is still
    // recognised.
    const bool own = std::any_of(m_ownMaterials.begin(), m_ownMaterials.end(),
                                 [&](const auto& m) { return m.get() == current; });
    if (own) return current;
    auto copy = std::make_unique<Engine::Material>(*current);
    copy->SetName(current->Name() + " (Instance)");
    m_materials[index] = copy.get();
    // Earlier copies stay in the list until the renderer goes, even when their slot has changed.
    m_ownMaterials.push_back(std::move(copy));
    return m_ownMaterials.back().get();
}

Engine::Material* Renderer::Material() { return m_materials.empty() ? nullptr : OwnCopy(0); }

std::vector<Engine::Material*> Renderer::Materials() {
    std::vector<Engine::Material*> out;
    out.reserve(m_materials.size());
    for (std::size_t i = 0; i < m_materials.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

Engine::Bounds Renderer::WorldBounds(const Transform& transform, const Engine::Bounds& local) {
    const Matrix4x4 m = transform.LocalToWorldMatrix();
    const Vector3 lo = local.Min();
    const Vector3 hi = local.Max();
    // Starts at a real corner, since an empty box at the origin would stretch the result to
    // include the origin.
    Engine::Bounds world(m.MultiplyPoint3x4(lo), Vector3::Zero);
    for (int corner = 1; corner < 8; ++corner) {
        // Each bit of corner picks hi or lo on one axis: 5 is binary 101, so hi.x, lo.y, hi.z.
        // Under rotation any corner may be the outermost.
        world.Encapsulate(m.MultiplyPoint3x4({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    }
    return world;
}

}  // namespace Engine
