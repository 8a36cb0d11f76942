/*
 * Finds translations by position: a language name is turned into an index in m_languages, and that
 * index picks the string from a term's m_translations. The two lists must therefore keep the same
 * order. The types are registered by name during static initialisation, so that content can fill
 * them.
 */
#include "platform/localization/LanguageSource.h"

#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cctype>

namespace Localization {
namespace {

// A Register converts to true, so && does not stop early and all three types are registered.
const bool registered = Reflect::Register<LanguageData>("LanguageData")
                            .Field("m_name", &LanguageData::m_name)
                            .Field("m_code", &LanguageData::m_code) &&
                        Reflect::Register<TermData>("TermData")
                            .Field("m_term", &TermData::m_term)
                            .Field("m_translations", &TermData::m_translations) &&
                        Reflect::Register<LanguageSource>("LanguageSource")
                            .Field("m_languages", &LanguageSource::m_languages)
                            .Field("m_terms", &LanguageSource::m_terms);

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The casts are needed because std::tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<std::size_t> LanguageSource::LanguageIndex(std::string_view language) const {
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        if (SameName(m_languages[i].m_name, language)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> LanguageSource::Translation(std::string_view term, std::string_view language) const {
    const auto index = LanguageIndex(language);
    if (!index) return std::nullopt;
    for (const TermData& data : m_terms) {
        if (data.m_term != term) continue;
        // The first entry for a term decides, even when it has no text. Index 2 with two
        // translations gives none.
        if (*index < data.m_translations.size() && !data.m_translations[*index].empty()) {
            return data.m_translations[*index];
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace Localization
