/*
 * Owns an object template's root and takes its name; the root must not be null.
 */
#include "platform/engine/content/Prefab.h"

namespace Engine {

Prefab::Prefab(std::unique_ptr<GameObject> root) : m_root(std::move(root)) { SetName(m_root->Name()); }

Prefab::~Prefab() = default;

}  // namespace Engine
