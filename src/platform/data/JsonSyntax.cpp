/*
 * Runs nlohmann's event parser over a text with a depth check between the parser and whatever
 * receives its events. DepthLimited passes values on to its Tree: NoTree, which drops them, for a
 * check alone, or the library's tree builder for a parse. An event that returns false stops the
 * parser, and Problem() then holds the reason. Check and parse share this path, so they refuse a
 * text in the same words.
 */
#include "platform/data/JsonSyntax.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

// Takes every value, as the check builds nothing.
template <class J>
struct NoTree {
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(typename J::number_integer_t) { return true; }
    bool number_unsigned(typename J::number_unsigned_t) { return true; }
    bool number_float(typename J::number_float_t, const typename J::string_t&) { return true; }
    bool string(typename J::string_t&) { return true; }
    bool binary(typename J::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(typename J::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
};

// Hands every value to `Tree` while the nesting stays within kMaxJsonDepth, and keeps the
// first problem. The parser itself keeps its nesting on the heap; what is built from deeper
// text is not walked safely.
template <class J, class Tree>
class DepthLimited {
public:
    explicit DepthLimited(Tree& tree) : m_tree(tree) {}

    bool null() { return m_tree.null(); }
    bool boolean(bool value) { return m_tree.boolean(value); }
    bool number_integer(typename J::number_integer_t value) { return m_tree.number_integer(value); }
    bool number_unsigned(typename J::number_unsigned_t value) { return m_tree.number_unsigned(value); }
    bool number_float(typename J::number_float_t value, const typename J::string_t& text) {
        return m_tree.number_float(value, text);
    }
    bool string(typename J::string_t& value) { return m_tree.string(value); }
    bool binary(typename J::binary_t& value) { return m_tree.binary(value); }
    // Enter comes first, so a container past the limit is refused before the tree hears of it.
    bool start_object(std::size_t size) { return Enter() && m_tree.start_object(size); }
    bool key(typename J::string_t& value) { return m_tree.key(value); }
    bool end_object() {
        // Undoes the Enter of the matching start, so m_depth counts the containers open now, not
        // those seen: [[],[]] reaches 2, not 3.
        --m_depth;
        return m_tree.end_object();
    }
    bool start_array(std::size_t size) { return Enter() && m_tree.start_array(size); }
    bool end_array() {
        --m_depth;
        return m_tree.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string m = ex.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "at line 3, column 5: ..."
        if (auto close = m.find("] "); close != std::string::npos) m.erase(0, close + 2);
        // 12 is the length of "parse error " with its space. Other messages stay whole: a number
        // too large for a double, such as 1e999, also arrives here and reads "malformed JSON
        // number overflow parsing '1e999'".
        if (m.rfind("parse error ", 0) == 0) m.erase(0, 12);
        m_problem = m.empty() ? "malformed JSON (it does not parse)" : "malformed JSON " + m;
        return false;
    }

    const std::string& Problem() const { return m_problem; }

private:
    bool Enter() {
        // The container being opened is counted before the comparison, so 1024 nested arrays pass
        // and the 1025th opening bracket stops the parse.
        if (++m_depth <= kMaxJsonDepth) return true;
        m_problem = fmt::format("JSON nested deeper than {} levels, the most this game reads", kMaxJsonDepth);
        return false;
    }

    // Held by reference, so the tree must outlive this object; both users declare it first.
    Tree& m_tree;
    int m_depth = 0;
    std::string m_problem;
};

template <class J>
bool Parse(std::string_view text, J& out, std::string& error) {
    out = J();
    // The false turns off throwing in the builder. Parse errors do not reach it in any case, as
    // DepthLimited answers them itself.
    nlohmann::detail::json_sax_dom_parser<J> tree(out, false);
    DepthLimited<J, nlohmann::detail::json_sax_dom_parser<J>> sax(tree);
    if (J::sax_parse(text.begin(), text.end(), &sax)) return true;
    // The builder writes straight into `out`, so a text that fails halfway leaves a partial value,
    // which this replaces.
    out = J(J::value_t::discarded);
    error = sax.Problem();
    return false;
}

}  // namespace

std::string JsonSyntaxError(std::string_view text) {
    NoTree<nlohmann::json> none;
    DepthLimited<nlohmann::json, NoTree<nlohmann::json>> sax(none);
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &sax)) return {};
    return sax.Problem();
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) { return Parse(text, out, error); }

// The same parse into the type that keeps an object's keys in the order of the text.
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error) { return Parse(text, out, error); }

}  // namespace Engine
