// Handles read as set while their target lives, through the frame of its Destroy, and as
// empty afterwards, whichever way the target went.
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/object/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Handle;
using Engine::Object;
using Engine::Runtime;

// Two empty component types, told apart only by their class, so one object can lose one and keep
// the other.
class Marker : public Component {};
class Other : public Component {};

TEST(Handle, ReadsSetUntilTheEndOfTheFrameOfDestroyThenEmpty) {
    Runtime runtime;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    Handle<GameObject> parentHandle(parent);
    Handle<Marker> childMarker(child->AddComponent<Marker>());
    Handle<Marker> copy = childMarker;
    runtime.Frame();

    // Destroy only schedules the removal. Until the frame has run, the object and its children can
    // still be used through handles and raw pointers alike.
    Engine::Destroy(parent);
    EXPECT_TRUE(parentHandle);
    EXPECT_EQ(parentHandle.Get(), parent);
    EXPECT_TRUE(childMarker);
    EXPECT_EQ(&childMarker->GetGameObject(), child);

    // After this frame parent and child are dangling pointers, so only the handles may be asked.
    runtime.Frame();
    EXPECT_FALSE(parentHandle);
    EXPECT_EQ(parentHandle.Get(), nullptr);
    EXPECT_TRUE(parentHandle == nullptr);
    EXPECT_FALSE(childMarker);  // children go with their parent
    EXPECT_FALSE(copy);
}

TEST(Handle, ADestroyedComponentEmptiesOnlyItsOwnHandles) {
    Runtime runtime;
    GameObject* object = GameObject::Create("O");
    Handle<Marker> marker(object->AddComponent<Marker>());
    Handle<Other> other(object->AddComponent<Other>());
    Handle<GameObject> objectHandle(object);
    // Destroying a component must leave its object and its sibling alone, which is why object may
    // still be used after the frame.
    Engine::Destroy(marker.Get());
    EXPECT_TRUE(marker);
    runtime.Frame();
    EXPECT_FALSE(marker);
    EXPECT_TRUE(other);
    EXPECT_TRUE(objectHandle);
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
}

TEST(Handle, DelayedDestroyEmptiesTheHandleOnlyWhenDue) {
    Runtime runtime;  // 1/60 s frames
    Handle<GameObject> handle(GameObject::Create("O"));
    Engine::Destroy(handle.Get(), 0.1f);
    // 0.1 s is six frames of 1/60 s: after five only about 0.083 s have passed, and the sixth
    // reaches the due time.
    runtime.RunFrames(5);
    EXPECT_TRUE(handle);
    runtime.Frame();
    EXPECT_FALSE(handle);
}

TEST(Handle, EqualityFollowsTheTarget) {
    Runtime runtime;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    EXPECT_TRUE(Handle<GameObject>(a) == Handle<GameObject>(a));
    EXPECT_FALSE(Handle<GameObject>(a) == Handle<GameObject>(b));
    EXPECT_TRUE(Handle<GameObject>() == nullptr);
    EXPECT_TRUE(Handle<GameObject>(nullptr) == Handle<GameObject>());
    EXPECT_FALSE(Handle<GameObject>(a) == nullptr);

    // Once the target is gone the handle equals an empty one.
    Handle<GameObject> gone(b);
    // Keep b out of use after the next frame; gone is the only way left to ask about it.
    Engine::Destroy(b);
    runtime.Frame();
    EXPECT_TRUE(gone == Handle<GameObject>());
    EXPECT_FALSE(gone == Handle<GameObject>(a));
}

TEST(Handle, ConvertsFromDerivedToBase) {
    Runtime runtime;
    GameObject* object = GameObject::Create("O");
    Marker* marker = object->AddComponent<Marker>();
    Handle<Marker> derived(marker);
    // Goes up one base at a time, and each converted handle must empty with the target like the
    // one it came from.
    Handle<Component> asComponent = derived;
    Handle<Object> asObject = asComponent;
    EXPECT_EQ(asComponent.Get(), marker);
    EXPECT_EQ(asObject.Get(), static_cast<Object*>(marker));
    EXPECT_TRUE(asComponent == Handle<Component>(derived));
    // Checked at compile time: a handle to a base may point at some other component, so going down
    // must not happen silently.
    static_assert(!std::is_convertible_v<Handle<Component>, Handle<Marker>>, "no conversion from base to derived");

    Engine::Destroy(object);
    runtime.Frame();
    EXPECT_FALSE(asComponent);
    EXPECT_FALSE(asObject);
}

TEST(Handle, OutlivesTargetsFreedWithoutDestroy) {
    // A dormant template freed by its owner.
    std::unique_ptr<GameObject> dormant = GameObject::CreateDormant("Template");
    Handle<GameObject> templateHandle(dormant.get());
    Handle<Marker> templateMarker(dormant->AddComponent<Marker>());
    EXPECT_TRUE(templateHandle);
    // Freed directly, with no Runtime and no frame to wait for, so the handles must empty as soon
    // as the object is destroyed, and its component's handle with it.
    dormant.reset();
    EXPECT_FALSE(templateHandle);
    EXPECT_FALSE(templateMarker);

    // Everything still in the scenes when the runtime ends.
    Handle<GameObject> sceneObject;
    {
        // The inner scope ends the runtime while sceneObject lives on outside, so the handle must
        // not depend on the runtime to read as empty.
        Runtime runtime;
        sceneObject = GameObject::Create("O");
        runtime.Frame();
        EXPECT_TRUE(sceneObject);
    }
    EXPECT_FALSE(sceneObject);
}

}  // namespace
