/*
 * Keeps one shared state for a run: the source names, the loaded sources, the current language
 * with its code, and the listeners. Names are added through GlobalSources and turned into sources
 * by UpdateSources; until that has run, the lookups find no languages and no translations. Lookups
 * walk the sources in list order and the first match wins. The current language is read from the
 * preferences on first use, and setting a different one notifies the listeners.
 */
#include "platform/localization/LocalizationManager.h"

#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/localization/LanguageSource.h"
#include "platform/rx/CallbackList.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Localization {
namespace {

using ChangedList = Rx::CallbackList<std::function<void()>>;

struct State {
    std::vector<std::string> globalSources;
    // Owns the assets that `sources` points into, so the two are cleared and filled together.
    std::vector<std::unique_ptr<Engine::Object>> loaded;
    std::vector<const LanguageSource*> sources;
    std::optional<std::string> language;  // unset: read the preference
    std::string code;
    std::shared_ptr<ChangedList> changed = std::make_shared<ChangedList>();
};

State& Current() {
    static State state;
    return state;
}

// The sources, the language and the listeners belong to one run.
void Reset() { Current() = State{}; }
// The bool exists only so that its initializer registers Reset at program start.
const bool registered = Engine::Runtime::AddRunReset(&Reset);

// "pt-BR" and "pt_br" alike, lower case with '_'.
std::string NormalCode(std::string_view code) {
    std::string out(code);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : out) c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string LanguagePart(std::string_view code) {
    std::string normal = NormalCode(code);
    // "pt-BR" becomes "pt_br" and then "pt". Without a '_' find returns npos, so substr keeps the
    // whole code.
    return normal.substr(0, normal.find('_'));
}

// `language` is the flag for both values: once it is set, even to an empty string, neither
// preference is read again in this run.
void EnsureRemembered(State& state) {
    if (state.language) return;
    state.language = Engine::PlayerPrefs::GetString(LocalizationManager::kLanguagePreference);
    state.code = Engine::PlayerPrefs::GetString(LocalizationManager::kLanguageCodePreference);
}

}  // namespace

// Hands out the live list; an edit takes effect at the next UpdateSources.
std::vector<std::string>& LocalizationManager::GlobalSources() { return Current().globalSources; }

void LocalizationManager::UpdateSources() {
    State& state = Current();
    // The raw pointers go before the objects they point to.
    state.sources.clear();
    state.loaded.clear();
    const std::filesystem::path folder = Engine::Application::AssetsPath() / "localization";
    Engine::ContentLoader loader;
    for (const std::string& name : state.globalSources) {
        Engine::Loaded<Engine::Object> asset = loader.LoadAsset(folder / (name + ".json"));
        // The cast gives null both for a missing asset and for one of another type; the log
        // message below tells the two apart.
        auto* source = dynamic_cast<const LanguageSource*>(asset.value.get());
        if (source == nullptr) {
            Engine::Debug::LogError("Language source '{}' not loaded: {}", name,
                                    asset.ok ? std::string("not a LanguageSource") : asset.Joined());
            continue;
        }
        // Moving the unique_ptr afterwards hands over ownership only, so the stored address stays
        // valid.
        state.sources.push_back(source);
        state.loaded.push_back(std::move(asset.value));
    }
}

std::vector<std::string> LocalizationManager::GetAllLanguages() {
    std::vector<std::string> languages;
    for (const LanguageSource* source : Current().sources) {
        for (const LanguageData& language : source->m_languages) {
            if (std::ranges::find(languages, language.m_name) == languages.end()) languages.push_back(language.m_name);
        }
    }
    return languages;
}

std::string LocalizationManager::GetLanguageCode(std::string_view language) {
    for (const LanguageSource* source : Current().sources) {
        if (auto index = source->LanguageIndex(language)) return source->m_languages[*index].m_code;
    }
    return {};
}

std::string LocalizationManager::GetCurrentDeviceLanguage() {
    return std::string(Engine::LanguageName(Engine::Application::GetSystemLanguage()));
}

std::string LocalizationManager::GetSupportedLanguage(std::string_view language) {
    const State& state = Current();
    for (const LanguageSource* source : state.sources) {
        if (auto index = source->LanguageIndex(language)) return source->m_languages[*index].m_name;
    }
    // An unmatched name is turned into a code through the engine's own language list.
    const std::string code = NormalCode(Engine::LanguageCode(Engine::LanguageFromName(language)));
    // An empty code would otherwise match a source language that has no code.
    if (code.empty()) return {};
    // A whole code first ("zh_cn"), then the language part alone ("pt" for "pt-BR").
    for (bool whole : {true, false}) {
        // All sources are tried for the whole code first, so an exact match in a later source
        // beats a partial one in an earlier source.
        for (const LanguageSource* source : state.sources) {
            for (const LanguageData& data : source->m_languages) {
                if (whole ? NormalCode(data.m_code) == code : LanguagePart(data.m_code) == LanguagePart(code)) {
                    return data.m_name;
                }
            }
        }
    }
    return {};
}

std::string LocalizationManager::CurrentLanguage() {
    State& state = Current();
    EnsureRemembered(state);
    return *state.language;
}

std::string LocalizationManager::CurrentLanguageCode() {
    State& state = Current();
    EnsureRemembered(state);
    return state.code;
}

void LocalizationManager::SetLanguageAndCode(std::string language, std::string code, bool remember) {
    State& state = Current();
    // Must come first: the comparison below dereferences the optional, and it should compare with
    // the remembered language.
    EnsureRemembered(state);
    // Compared before the moves below replace the old values.
    const bool changed = *state.language != language || state.code != code;
    state.language = std::move(language);
    state.code = std::move(code);
    // Written even when nothing changed, so a language set earlier without `remember` can still be
    // stored.
    if (remember) {
        Engine::PlayerPrefs::SetString(kLanguagePreference, *state.language);
        Engine::PlayerPrefs::SetString(kLanguageCodePreference, state.code);
    }
    // Raised last, so a callback that asks for the language or a translation already gets the new
    // one.
    if (changed) ChangedList::Raise(state.changed, [](const std::function<void()>& callback) { callback(); });
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term) {
    const std::string language = CurrentLanguage();
    for (const LanguageSource* source : Current().sources) {
        if (auto translation = source->Translation(term, language)) return translation;
    }
    return std::nullopt;
}

Rx::Subscription LocalizationManager::OnLocalizeEvent(std::function<void()> callback) {
    // Joins this run's list; Reset puts a new list in its place, so later runs do not raise old
    // listeners.
    return ChangedList::Add(Current().changed, std::move(callback));
}

}  // namespace Localization
