#pragma once
// A pool of components made as copies of a prototype set in content (m_proto), each placed
// under the prototype's parent. A concrete pool is a content record: register it with its
// prototype field, e.g. ImagePool.cpp. Main thread only.

#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/scene/Transform.h"
#include "platform/object/Object.h"
#include "platform/rx_frame/ObjectPool.h"

namespace Zarvo::Meta::Core::Pool {

template <class T>
class ComponentPool : public Rx::ObjectPool<T> {
public:
    Engine::Handle<T> m_proto;

protected:
    // Null without a prototype (Rent logs it).
    T* CreateInstance() override {
        const T* proto = m_proto.Get();
        return proto == nullptr ? nullptr : Engine::Instantiate(*proto, proto->GetTransform().Parent());
    }
};

}  // namespace Zarvo::Meta::Core::Pool
