/*
 * Numbers objects from 1 and clears the anchor on destruction, so remaining handles read null.
 */
#include "platform/object/Object.h"

namespace Engine {
namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : m_anchor(std::make_shared<ObjectAnchor>()), m_instanceId(g_nextInstanceId++) {
    m_anchor->object = this;
}

Object::~Object() { m_anchor->object = nullptr; }

}  // namespace Engine
