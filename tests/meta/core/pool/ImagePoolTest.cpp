// Pools of copies of a prototype: copies under the prototype's parent, and the pool as a
// content record whose prototype follows the copies of its holder.
#include "meta/core/pool/ImagePool.h"

#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Engine::UI::Image;
using Zarvo::Meta::Core::Pool::ImagePool;

// Checks that ImagePool copies its prototype on demand and hands returned copies out again. The
// first two tests set up a pool directly, with and without a prototype. The last one reads a
// holder component from content, instantiates it and rents from the pool inside the copy. The
// holder exists only to give the pool a reflected field that content can fill.
class Coins : public Engine::Component {
public:
    ImagePool m_pool;
};

// The name is the one the JSON below uses, and the field lets the content reach m_proto inside the
// pool.
const bool registered = Reflect::Register<Coins>("ImagePoolTestCoins").Field("m_pool", &Coins::m_pool);

TEST(ImagePool, RentsCopiesOfThePrototypeUnderItsParent) {
    Engine::Runtime runtime;
    GameObject* panel = GameObject::Create("Panel");
    Image* proto = GameObject::Create("Coin", &panel->GetTransform())->AddComponent<Image>();
    // A fill of 0.25 and an inactive object tell two things apart: a rented copy takes over the
    // prototype's values but is switched on all the same.
    proto->SetFillAmount(0.25f);
    proto->GetGameObject().SetActive(false);
    ImagePool pool;
    pool.m_proto = proto;

    Image* first = pool.Rent();
    Image* second = pool.Rent();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (Image* copy : {first, second}) {
        EXPECT_NE(copy, proto);
        EXPECT_EQ(copy->GetGameObject().Parent(), panel);
        EXPECT_FLOAT_EQ(copy->FillAmount(), 0.25f);
        EXPECT_TRUE(copy->GetGameObject().ActiveSelf());
    }
    EXPECT_NE(first, second);
    pool.Return(first);
    // The returned copy is reused while the second is still out, so the panel holds the prototype
    // and two copies, 1 + 2 = 3 children, after three rents.
    EXPECT_EQ(pool.Rent(), first);
    EXPECT_EQ(panel->Children().size(), 3u);
}

TEST(ImagePool, WithoutAPrototypeRentLogsAndGivesNull) {
    Engine::Runtime runtime;
    Engine::LogCapture log;
    ImagePool pool;
    EXPECT_EQ(pool.Rent(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST(ImagePool, ContentSetsThePrototypeAndACopyOfTheHolderPoolsItsOwn) {
    Engine::Runtime runtime;
    // The "ref": 2 of m_proto points to the Image with "id": 2 on the child, so the prototype lies
    // inside the same prefab.
    const auto loaded = Engine::ContentLoader().ReadPrefab(R"({ "schema": 1, "kind": "prefab", "root": {
        "name": "Panel", "components": [ { "type": "ImagePoolTestCoins", "fields": { "m_pool": { "m_proto": { "ref": 2 } } } } ],
        "children": [ { "name": "Coin", "components": [ { "type": "Image", "id": 2 } ] } ] } })",
                                                               "Panel.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    GameObject* panel = Engine::Instantiate(loaded.value->Root());
    ImagePool& pool = panel->GetComponent<Coins>()->m_pool;
    ASSERT_NE(pool.m_proto.Get(), nullptr);
    // Instantiating has to redirect the reference to the new child. If it still pointed into the
    // template, the coins would be created under the template's panel.
    EXPECT_EQ(&pool.m_proto->GetGameObject(), panel->Children().front().get()) << "the copy's own coin";

    Image* coin = pool.Rent();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetGameObject().Parent(), panel);
}

}  // namespace
