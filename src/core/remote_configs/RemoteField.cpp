/*
 * Turns the text under a remote key into a member's value, one parser per kind. The scalar parsers
 * trim blanks, then demand that the whole remaining text be consumed, so trailing characters make
 * a value invalid. The int list goes through ReadJson, which the JSON kind in the header uses too,
 * and which separates absent values from malformed ones. The parsers write their output even on
 * failure, so callers should pass a temporary, as Set does.
 */
#include "core/remote_configs/RemoteField.h"

#include "platform/data/JsonSyntax.h"
#include "platform/json/Serializer.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <system_error>

namespace Zarvo::Core::RemoteConfigs::Attributes {
namespace {

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return,
// independent of the locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // The result points into the caller's text and is valid only while that text lives.
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold for bytes outside ASCII; hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// A decimal number as JSON writes it, whatever the process's locale: an optional sign, digits
// with an optional '.' fraction, an optional exponent. (from_chars alone takes "inf" and "nan".)
bool IsDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) digits = true;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) digits = true;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused, while "-1.5e3"
        // runs to its end and passes.
        if (i == exponent) return false;
    }
    return i == text.size();
}

}  // namespace

bool RemoteBoolField::TryParse(const std::string& stringValue, bool& convertedValue) const {
    const std::string_view text = Trimmed(stringValue);
    // The output is false both for "false" and for an unreadable text; only the return value tells
    // them apart.
    convertedValue = EqualsIgnoringCase(text, "true");
    return convertedValue || EqualsIgnoringCase(text, "false");
}

bool RemoteFloatField::TryParse(const std::string& stringValue, float& convertedValue) const {
    convertedValue = 0.0f;
    std::string_view text = Trimmed(stringValue);
    // This also rules out an empty text, which front() below relies on.
    if (!IsDecimalNumber(text)) return false;
    if (text.front() == '+') text.remove_prefix(1);  // from_chars takes a minus but no plus
    float value = 0.0f;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A well-formed number can still fail here: "1e999" is out of range for a float.
    if (problem != std::errc() || end != text.data() + text.size()) return false;
    convertedValue = value;
    return true;
}

bool RemoteIntField::TryParse(const std::string& stringValue, int& convertedValue) const {
    convertedValue = 0;
    // "+5" loses its plus and gives 5. "+-5" keeps it and "++5" becomes "+5", and from_chars
    // rejects both.
    std::string_view text = Trimmed(stringValue);
    // from_chars takes a minus but no plus; a plus followed by a sign is no number.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12.5" stops after 12 with ".5" left over, and "2147483648" is out of range for a 32-bit
    // int; both give false.
    if (text.empty() || problem != std::errc() || end != text.data() + text.size()) return false;
    convertedValue = value;
    return true;
}

bool RemoteIntListField::TryParse(const std::string& stringValue, std::vector<int>& convertedValue,
                                  std::string& failure) const {
    std::string why;
    const Outcome outcome = Parse(stringValue, convertedValue, why);
    // A blank or null text returns false with `failure` empty, which is how a caller tells a
    // refusal from a malformed list.
    failure = outcome == Outcome::Failed ? why : std::string();
    return outcome == Outcome::Stored;
}

RemoteField::Outcome RemoteIntListField::Parse(const std::string& stringValue, std::vector<int>& convertedValue,
                                               std::string& why) const {
    return Detail::ReadJson(stringValue, &convertedValue, *Reflect::ValueTypeOf<std::vector<int>>(), why);
}

bool RemoteStringField::TryParse(const std::string& stringValue, std::string& convertedValue) const {
    convertedValue.clear();
    if (stringValue.empty()) return false;
    const std::size_t first = stringValue.find_first_not_of('"');
    // For "ab" in quotes, first is 1 and the last non-quote is 2, so two characters are taken;
    // quotes inside the text stay. A text of nothing but quotes has no such position and is stored
    // as an empty string.
    if (first != std::string::npos) {
        convertedValue = stringValue.substr(first, stringValue.find_last_not_of('"') - first + 1);
    }
    return true;
}

RemoteField::Outcome Detail::ReadJson(const std::string& text, void* value, const Reflect::ValueType& type,
                                      std::string& why) {
    why.clear();
    // Tested before parsing, since blank text is not valid JSON and would otherwise come out as
    // Failed instead of Refused.
    if (Trimmed(text).empty()) {
        why = "the value is blank";
        return RemoteField::Outcome::Refused;
    }
    nlohmann::json tree;
    if (!Engine::ParseJson(text, tree, why)) return RemoteField::Outcome::Failed;
    if (tree.is_null()) {
        why = "the value is null";
        return RemoteField::Outcome::Refused;
    }
    std::string error;
    if (Json::Serializer().ValueFromTree(tree, value, type, error)) return RemoteField::Outcome::Stored;
    why = "not a " + type.name + ": " + error;
    // What becomes of this depends on the kind: RemoteIntListField passes it on, and
    // RemoteJSONField turns it into a refusal.
    return RemoteField::Outcome::Failed;
}

}  // namespace Zarvo::Core::RemoteConfigs::Attributes
