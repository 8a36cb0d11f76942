#pragma once
// Readable type names for messages: the registry name when the type is registered, else
// the demangled C++ name. Main thread only.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace DI {

// The reference stays valid for the life of the program.
const std::string& TypeName(std::type_index type);

template <class T>
const std::string& TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace DI
