#pragma once
// A language source (asset): the languages it supports and, for each term, one translation
// per language in the same order. Content form, through the type registry:
//
//   { "schema": 1, "kind": "asset", "type": "LanguageSource", "fields": {
//       "m_languages": [ { "m_name": "English", "m_code": "en" }, { "m_name": "French", "m_code": "fr" } ],
//       "m_terms": [ { "m_term": "Loading/Caption", "m_translations": ["LOADING", "CHARGEMENT"] } ] } }
//
// A missing or empty translation is no translation: the text keeps what it shows.

#include "platform/engine/scene/ScriptableObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Localization {

struct LanguageData {
    std::string m_name;  // a system-language name ("English")
    std::string m_code;  // "en", "pt-BR"
};

struct TermData {
    std::string m_term;
    std::vector<std::string> m_translations;  // by the source's language order
};

class LanguageSource : public Engine::ScriptableObject {
public:
    // The language's place in m_languages, by name (case-insensitive); none when absent.
    std::optional<std::size_t> LanguageIndex(std::string_view language) const;
    // The term's non-empty translation into `language`.
    std::optional<std::string> Translation(std::string_view term, std::string_view language) const;

    std::vector<LanguageData> m_languages;
    std::vector<TermData> m_terms;
};

}  // namespace Localization
