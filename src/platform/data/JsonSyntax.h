#pragma once
// JSON text from outside (files, the store, the network) checked or parsed in one place, so
// every reader refuses the same texts with the same words. Any thread.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Engine {

// The deepest nesting of arrays and objects read from outside. What is parsed is later
// walked recursively (written back, dumped into messages, read field by field), so deeper
// text is refused before anything is built. Room for the deepest content: 256 object levels
// (ContentLoader::kMaxObjectDepth), each an object and its "children" list.
inline constexpr int kMaxJsonDepth = 1024;

// Empty when `text` is well-formed JSON no deeper than kMaxJsonDepth; else what is wrong,
// for a message that puts the file first: "malformed JSON at line 3, column 5: ..." or
// "JSON nested deeper than 1024 levels, the most this game reads". Builds nothing.
std::string JsonSyntaxError(std::string_view text);

// Parses `text` into `out`; false, with `out` discarded and JsonSyntaxError's words in `error`,
// when it is malformed or too deep.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error);

}  // namespace Engine
