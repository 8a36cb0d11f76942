/*
 * Checks a pool of components that hands out a waiting instance before it makes a new one. Rent
 * takes one that was returned and switches its game object on, or makes one through CreateInstance
 * or the function given to the constructor. Return switches the object off and keeps it waiting.
 * Count tells how many wait, not how many were made or are rented out.
 */
#include "platform/rx_frame/ObjectPool.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/object/Object.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Engine::Runtime;

class Bullet : public Engine::Component {};

// Makes its instances the way a game would: a fresh object with the component on it.
class BulletPool : public Rx::ObjectPool<Bullet> {
public:
    // Counts creations, which lets a test tell a reused instance from a new one.
    int created = 0;

protected:
    Bullet* CreateInstance() override {
        ++created;
        return GameObject::Create("Bullet " + std::to_string(created))->AddComponent<Bullet>();
    }
};

TEST(ObjectPool, ReusesReturnedInstancesAndSwitchesTheirObjects) {
    Runtime runtime;
    BulletPool pool;
    Bullet* first = pool.Rent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.created, 1);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());

    pool.Return(first);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());

    Bullet* again = pool.Rent();
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.created, 1);
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Count(), 0u);

    // Nothing is waiting after the rent above, so this one has to be made.
    Bullet* second = pool.Rent();
    EXPECT_NE(second, first);
    EXPECT_EQ(pool.created, 2);
}

TEST(ObjectPool, FactoryIsTheCreationStep) {
    Runtime runtime;
    int made = 0;
    Rx::ObjectPool<Bullet> pool([&] {
        ++made;
        return GameObject::Create("Bullet")->AddComponent<Bullet>();
    });
    Bullet* b = pool.Rent();
    pool.Return(b);
    EXPECT_EQ(pool.Rent(), b);
    EXPECT_EQ(made, 1);
}

TEST(ObjectPool, SkipsInstancesDestroyedElsewhere) {
    Runtime runtime;
    BulletPool pool;
    Bullet* doomed = pool.Rent();
    pool.Return(doomed);
    Engine::Destroy(&doomed->GetGameObject());
    EXPECT_EQ(pool.Count(), 0u) << "marked for destruction already counts as gone";
    // Once the frame has carried out the destruction `doomed` may dangle, so the proof of a new
    // instance is the creation count and not a pointer comparison.
    runtime.Frame();
    Bullet* fresh = pool.Rent();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool.created, 2);
}

TEST(ObjectPool, ReturnedTwiceIsKeptOnce) {
    Runtime runtime;
    Engine::LogCapture capture;
    BulletPool pool;
    Bullet* b = pool.Rent();
    pool.Return(b);
    // A second entry for the same instance would let two renters get it at once.
    pool.Return(b);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "returned twice"));
    // Null is ignored and does not count as waiting.
    pool.Return(nullptr);
    EXPECT_EQ(pool.Count(), 1u);
}

TEST(ObjectPool, ClearDestroysTheWaitingObjects) {
    Runtime runtime;
    BulletPool pool;
    Bullet* waiting = pool.Rent();
    Bullet* rented = pool.Rent();
    pool.Return(waiting);
    // Handles can still be asked after their objects are destroyed, which a raw pointer cannot.
    Engine::Handle<Bullet> waitingHandle(waiting);
    Engine::Handle<Bullet> rentedHandle(rented);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0u);
    runtime.Frame();
    EXPECT_FALSE(waitingHandle);
    EXPECT_TRUE(rentedHandle) << "rented instances are the renter's";
}

TEST(ObjectPool, WithoutACreationStepRentLogsAndGivesNull) {
    Runtime runtime;
    Engine::LogCapture capture;
    Rx::ObjectPool<Bullet> pool;
    EXPECT_EQ(pool.Rent(), nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "no instance was made"));
}

}  // namespace
