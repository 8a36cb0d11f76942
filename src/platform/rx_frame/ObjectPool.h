#pragma once
// A pool of components whose objects wait switched off until they are rented again.
// Main thread only.
//
// Rent takes the most recently returned instance, or makes one with CreateInstance (by
// default the factory given at construction), then calls OnBeforeRent; Return calls
// OnBeforeReturn and keeps the instance. By default renting activates the component's object
// and returning deactivates it. The pool holds handles, so an instance whose object was
// destroyed elsewhere (a scene unload) is skipped. Clear destroys the waiting objects (at the
// end of the frame, like Engine::Destroy); the destructor leaves them to their scene.

#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/object/Object.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

namespace Rx {

template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<Engine::Component, T>, "ObjectPool holds components");

public:
    using Factory = std::function<T*()>;

    explicit ObjectPool(Factory factory = {}) : m_factory(std::move(factory)) {}
    virtual ~ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Null, with a logged error, when no instance could be made.
    T* Rent() {
        T* instance = nullptr;
        while (instance == nullptr && !m_waiting.empty()) {
            instance = Usable(m_waiting.back());
            m_waiting.pop_back();
        }
        if (instance == nullptr) instance = CreateInstance();
        if (instance == nullptr) {
            Engine::Debug::LogError("Rx::ObjectPool: no instance was made; give the pool a factory or override CreateInstance");
            return nullptr;
        }
        OnBeforeRent(*instance);
        return instance;
    }

    // Null, destroyed and already waiting instances are refused (a twice-returned instance
    // would be rented twice).
    void Return(T* instance) {
        if (instance == nullptr || Usable(Engine::Handle<T>(instance)) == nullptr) {
            Engine::Debug::LogWarning("Rx::ObjectPool: a null or destroyed instance was returned; it is not kept");
            return;
        }
        if (std::find(m_waiting.begin(), m_waiting.end(), Engine::Handle<T>(instance)) != m_waiting.end()) {
            Engine::Debug::LogError("Rx::ObjectPool: {} was returned twice; it is kept once", instance->Name());
            return;
        }
        OnBeforeReturn(*instance);
        m_waiting.emplace_back(instance);
    }

    void Clear() {
        std::vector<Engine::Handle<T>> waiting;
        waiting.swap(m_waiting);
        for (const auto& handle : waiting) {
            if (T* instance = Usable(handle)) Engine::Destroy(&instance->GetGameObject());
        }
    }

    // Instances waiting to be rented.
    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(m_waiting.begin(), m_waiting.end(),
                                                      [](const Engine::Handle<T>& h) { return Usable(h) != nullptr; }));
    }

protected:
    // Makes a new instance when none waits; the pool does not keep it until it is returned.
    virtual T* CreateInstance() { return m_factory ? m_factory() : nullptr; }
    virtual void OnBeforeRent(T& instance) { instance.GetGameObject().SetActive(true); }
    virtual void OnBeforeReturn(T& instance) { instance.GetGameObject().SetActive(false); }

private:
    static T* Usable(const Engine::Handle<T>& handle) {
        T* instance = handle.Get();
        if (instance == nullptr || instance->IsDestroying() || instance->GetGameObject().IsDestroying()) return nullptr;
        return instance;
    }

    Factory m_factory;
    std::vector<Engine::Handle<T>> m_waiting;
};

}  // namespace Rx
