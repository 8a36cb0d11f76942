#pragma once
// Lets the JSON serializer take the objects behind pointer members from the container, so
// a read record's parts arrive built and injected: an object of a class that is a T is
// resolved from the container by its class. Main thread only.
//
//   Json::Settings settings;
//   settings.create = Zarvo::Storage::CustomConverter<IItem>(container).Hook();

#include "platform/di/Container.h"
#include "platform/json/Serializer.h"
#include "platform/reflect/TypeRegistry.h"

#include <memory>
#include <utility>

namespace Zarvo::Storage {

template <class T>
class CustomConverter {
public:
    explicit CustomConverter(std::shared_ptr<DI::Container> container) : _container(std::move(container)) {}

    // An object of `type` from the container; null (logged by the container) when `type` is
    // no T or the container cannot make it.
    std::shared_ptr<void> Create(const Reflect::TypeInfo& type) const {
        const Reflect::TypeInfo* base = Reflect::Registry::Get().Find<T>();
        if (base == nullptr || !type.IsA(*base) || !_container) return nullptr;
        return _container->ResolveRaw(type.cppType, {}, false);
    }

    Json::CreateHook Hook() const {
        return [converter = *this](const Reflect::TypeInfo& type) { return converter.Create(type); };
    }

private:
    std::shared_ptr<DI::Container> _container;
};

}  // namespace Zarvo::Storage
