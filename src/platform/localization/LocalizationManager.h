#pragma once
// Our localization: the global language sources (content under <assets>/localization/), the
// languages they support, the device language matched against them, the current language
// with its code (remembered in the preference store) and the translation of a term into it.
// State belongs to one run; main thread only.
//
//   LocalizationManager::GlobalSources().push_back("Terms");
//   LocalizationManager::UpdateSources();
//   std::string language = LocalizationManager::GetSupportedLanguage(LocalizationManager::GetCurrentDeviceLanguage());
//   LocalizationManager::SetLanguageAndCode(language, LocalizationManager::GetLanguageCode(language));

#include "platform/rx/Subscription.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Localization {

class LocalizationManager {
public:
    // The source every run needs: the game's terms.
    static constexpr std::string_view kLanguageSourceName = "Terms";
    static constexpr std::string_view kLanguagePreference = "Localization.Language";
    static constexpr std::string_view kLanguageCodePreference = "Localization.LanguageCode";

    // Names of the sources UpdateSources loads, each from <assets>/localization/<name>.json.
    static std::vector<std::string>& GlobalSources();
    // Loads the listed sources again; one that does not load is logged and left out.
    static void UpdateSources();

    // Every language the sources support, in their order, each once.
    static std::vector<std::string> GetAllLanguages();
    // The code the sources give the language; empty when none supports it.
    static std::string GetLanguageCode(std::string_view language);
    // The device's system language by name ("English").
    static std::string GetCurrentDeviceLanguage();
    // The supported language that `language` (a system-language name) matches: by name, else
    // by code, else by the code's language part ("pt" for "pt-BR"); empty when none does.
    static std::string GetSupportedLanguage(std::string_view language);

    // The language set last, else the remembered one; empty before either.
    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    // Sets the current language; with `remember` it is stored as a preference. Listeners hear
    // of a change.
    static void SetLanguageAndCode(std::string language, std::string code, bool remember = true);

    // The term in the current language; none when no source translates it.
    static std::optional<std::string> GetTranslation(std::string_view term);
    // Called after each change of the current language.
    [[nodiscard]] static Rx::Subscription OnLocalizeEvent(std::function<void()> callback);
};

}  // namespace Localization
