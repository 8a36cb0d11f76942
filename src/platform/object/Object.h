#pragma once
// Base of everything the engine hands out by handle: scene objects, components and
// assets. Each object owns an anchor that outlives it; a handle keeps the anchor and
// reads as empty once the object is gone, the way the game tests "is set".

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Object;

struct ObjectAnchor {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& Name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    std::uint64_t InstanceId() const { return m_instanceId; }
    const std::shared_ptr<ObjectAnchor>& Anchor() const { return m_anchor; }

private:
    std::shared_ptr<ObjectAnchor> m_anchor;
    std::string m_name;
    std::uint64_t m_instanceId;
};

class GameObject;

// Marks an object or component for destruction at the end of the frame, or after `delay`
// seconds of scaled time. Children go with their object. Assets cannot be destroyed.
void Destroy(Object* object, float delay = 0.0f);
// Moves a root object to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject& object);

// A reference that survives the target: Get() is null once the object is destroyed.
// Copying is cheap (one shared anchor); main thread only.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : m_anchor(object ? object->Anchor() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return m_anchor && m_anchor->object ? static_cast<T*>(m_anchor->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { m_anchor.reset(); }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<ObjectAnchor> m_anchor;
};

}  // namespace Engine
