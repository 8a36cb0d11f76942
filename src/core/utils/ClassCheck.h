#pragma once
// The check behind every "takes X of class T" rule (module arguments, panel data): a value
// handed on as its base must be empty or of the class the receiver takes.

#include "platform/data/Debug.h"
#include "platform/reflect/ValueType.h"

#include <memory>
#include <string_view>
#include <typeinfo>

namespace Zarvo::Core::Utils {

// True when `value` is empty or a T; otherwise logs that `who` takes `what` of T, not of
// the class given, and returns false.
template <class T, class TBase>
bool IsEmptyOr(const std::shared_ptr<TBase>& value, std::string_view who, std::string_view what) {
    if (value == nullptr || dynamic_cast<const T*>(value.get()) != nullptr) return true;
    const TBase& given = *value;
    Engine::Debug::LogError("{} takes {} of {}, not of {}", who, what, Reflect::CppName(typeid(T)),
                            Reflect::CppName(typeid(given)));
    return false;
}

// `value` as a T when IsEmptyOr holds; empty otherwise.
template <class T, class TBase>
std::shared_ptr<T> CastOrEmpty(const std::shared_ptr<TBase>& value, std::string_view who, std::string_view what) {
    if (!IsEmptyOr<T>(value, who, what)) return nullptr;
    return std::dynamic_pointer_cast<T>(value);
}

}  // namespace Zarvo::Core::Utils
