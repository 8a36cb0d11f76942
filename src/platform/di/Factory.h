#pragma once
// Factories for objects that need values known only at run time. Main thread only.
//
//   class Enemy { public: void Init(float speed, int lane); ... };   // injected members too
//   class EnemyFactory : public DI::Factory<Enemy, float, int> {};
//   container.BindFactory<EnemyFactory>();                            // or DI::Factory<Enemy, float, int>
//   std::shared_ptr<Enemy> e = enemyFactory->Create(2.5f, 1);
//
//   class Piece : public Engine::Component { public: void Init(int colour); };
//   container.BindFactory<DI::Factory<Piece, int>>().FromComponentInNewPrefab(pieceTemplate);
//   Piece* p = pieceFactory->Create(3);                               // on a new copy of the template
//
//   class Spawner : public DI::IFactory<Enemy, int> { Product Create(int kind) override; };
//   container.BindFactory<DI::Factory<Enemy, int>>().FromFactory<Spawner>();  // Create asks Spawner
//
// Create makes the product through its source (FromNew: constructed as Container::Construct
// does; FromComponentInNewPrefab: a new copy of the template, its hierarchy injected), then
// passes the arguments to the product's Init(args...), so run-time values arrive after the
// services; FromFactory hands the arguments to a custom factory instead, which the container
// constructs once per bound factory, on its first Create. Plain products are shared; components
// belong to their new object and come back as raw pointers. The factory is cached per binding
// and builds with that binding's container.

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/di/TypeName.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace DI {

namespace Detail {

template <class TProduct>
using FactoryProduct =
    std::conditional_t<std::is_base_of_v<Engine::Component, TProduct>, TProduct*, std::shared_ptr<TProduct>>;

// The product made and handed its run-time arguments in Init(args...), when it has one.
template <class Product, class... TArgs>
Product Initialized(Product product, TArgs... args) {
    if (!product) return nullptr;
    if constexpr (requires { product->Init(args...); }) {
        product->Init(std::move(args)...);
    } else {
        static_assert(sizeof...(TArgs) == 0, "the product takes the factory's arguments in Init(args...)");
    }
    return product;
}

}  // namespace Detail

// The factory contract: a class that makes the products of a bound Factory (FromFactory).
template <class TProduct, class... TArgs>
class IFactory {
public:
    using Product = Detail::FactoryProduct<TProduct>;

    virtual ~IFactory() = default;
    virtual Product Create(TArgs... args) = 0;
};

template <class TProduct, class... TArgs>
class Factory {
public:
    using Product = Detail::FactoryProduct<TProduct>;
    using Contract = IFactory<TProduct, TArgs...>;
    using MakeFn = std::function<Product(Container&, TArgs...)>;

    Factory() = default;
    virtual ~Factory() = default;

    // Null, with a logged error, when the product cannot be made or the container is gone.
    Product Create(TArgs... args) {
        Container** container = m_container.get();
        if (container == nullptr || *container == nullptr) {
            Engine::Debug::LogError("The factory of '{}' outlived its container", TypeName<TProduct>());
            return nullptr;
        }
        if (!m_make) {
            Engine::Debug::LogError(
                "The factory of '{}' has no source; bind it with FromComponentInNewPrefab or FromFactory",
                TypeName<TProduct>());
            return nullptr;
        }
        return m_make(**container, std::move(args)...);
    }

private:
    friend class Container;

    std::shared_ptr<Container*> m_container;  // reads null once the container is destroyed
    MakeFn m_make;
};

namespace Detail {

template <class P, class... A>
Factory<P, A...>* FactoryBase(Factory<P, A...>*);

template <class F>
using FactoryBaseOf = std::remove_pointer_t<decltype(FactoryBase(static_cast<F*>(nullptr)))>;

}  // namespace Detail

template <class TFactory>
class FactoryBinder {
public:
    using Base = Detail::FactoryBaseOf<TFactory>;
    using Product = typename Base::Product;
    using MakeFn = typename Base::MakeFn;

    FactoryBinder(Binder<TFactory, TFactory> binder, std::shared_ptr<MakeFn> make)
        : m_binder(binder), m_make(std::move(make)) {}

    FactoryBinder& WithId(std::string id) {
        m_binder.WithId(std::move(id));
        return *this;
    }
    // Each product is a new object made by the container (the default for plain products).
    FactoryBinder& FromNew() {
        using P = typename Product::element_type;
        static_assert(Detail::kConstructible<P>, "FromNew needs a concrete, non-component product");
        *m_make = [](Container& c, auto... args) -> Product {
            return Detail::Initialized(c.Construct<P>(), std::move(args)...);
        };
        return *this;
    }
    // Each product is the first component of its type on a new copy of `prefab`.
    FactoryBinder& FromComponentInNewPrefab(const Engine::GameObject& prefab) {
        using P = std::remove_pointer_t<Product>;
        static_assert(std::is_base_of_v<Engine::Component, P>, "FromComponentInNewPrefab makes components");
        *m_make = [handle = Engine::Handle<const Engine::GameObject>(&prefab)](Container& c, auto... args) -> Product {
            const Engine::GameObject* p = handle.Get();
            if (p == nullptr) {
                Engine::Debug::LogError("The template for '{}' was destroyed before it was needed", TypeName<P>());
                return nullptr;
            }
            return Detail::Initialized(c.InstantiatePrefabForComponent<P>(*p), std::move(args)...);
        };
        return *this;
    }
    // Each product is what TCustom, a Base::Contract made by the container, creates from the
    // arguments; TCustom is constructed on the first Create, so its services may be bound later.
    template <class TCustom>
    FactoryBinder& FromFactory() {
        static_assert(std::is_base_of_v<typename Base::Contract, TCustom> && Detail::kConstructible<TCustom>,
                      "FromFactory needs a concrete class implementing the factory's IFactory");
        *m_make = [custom = std::shared_ptr<TCustom>()](Container& c, auto... args) mutable -> Product {
            if (!custom) custom = c.Construct<TCustom>();
            if (!custom) return nullptr;  // its missing services are logged
            return custom->Create(std::move(args)...);
        };
        return *this;
    }

private:
    Binder<TFactory, TFactory> m_binder;
    std::shared_ptr<MakeFn> m_make;  // shared with the binding, which hands it to the factory it builds
};

template <class TFactory>
FactoryBinder<TFactory> Container::BindFactory() {
    using Base = Detail::FactoryBaseOf<TFactory>;
    using MakeFn = typename FactoryBinder<TFactory>::MakeFn;
    static_assert(std::is_default_constructible_v<TFactory>);
    auto make = std::make_shared<MakeFn>();
    Binder<TFactory, TFactory> binder = Bind<TFactory>();
    binder.FromMethod([make](Container& c) {
        auto factory = std::make_shared<TFactory>();
        Base& base = *factory;
        base.m_container = c.m_anchor;
        base.m_make = *make;
        c.InjectNew(*factory);
        return factory;
    });
    binder.AsCached();
    FactoryBinder<TFactory> result(binder, make);
    // Abstract products wait for FromFactory.
    if constexpr (!std::is_pointer_v<typename Base::Product>) {
        if constexpr (Detail::kConstructible<typename Base::Product::element_type>) result.FromNew();
    }
    return result;
}

}  // namespace DI
