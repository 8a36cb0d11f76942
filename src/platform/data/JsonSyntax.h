#pragma once
// A syntax check of JSON text that builds nothing; any thread.

#include <string>
#include <string_view>

namespace Engine {

// Empty when `text` is well-formed JSON, else where and why it is not: "at line 3, column 5: ...".
std::string JsonSyntaxError(std::string_view text);

}  // namespace Engine
