#include "platform/data/JsonSyntax.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Json = nlohmann::json;

// Accepts every value and keeps the first syntax error.
class ErrorSax : public nlohmann::json_sax<Json> {
public:
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        return false;
    }
};

}  // namespace

std::string JsonSyntaxError(std::string_view text) {
    ErrorSax sax;
    if (Json::sax_parse(text.begin(), text.end(), &sax)) return {};
    std::string m = sax.message;
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "at line 3, column 5: ..."
    if (auto close = m.find("] "); close != std::string::npos) m.erase(0, close + 2);
    if (m.rfind("parse error ", 0) == 0) m.erase(0, 12);
    return m.empty() ? "it does not parse" : m;
}

}  // namespace Engine
