// The localization over a throwaway assets folder: matching the device language against the
// sources' languages, the remembered language, and Localize following language changes.
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"

#include "platform/assets/TempAssets.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Localization::LocalizationManager;

// Gives each test its own assets folder with one language source and a running engine over it.
// Start can be called again within a test to stand for the next launch.
class LocalizationTest : public testing::Test {
protected:
    void SetUp() override {
        // Translations line up with the languages by position: index 0 is English, index 1
        // Brazilian, and both Chinese entries are empty. Traditional is listed before Simplified,
        // and the matching test expects plain "Chinese" to give Traditional.
        m_assets.Write("localization/Terms.json", R"json({"schema": 1, "kind": "asset", "type": "LanguageSource", "fields": {
            "m_languages": [{"m_name": "English", "m_code": "en"}, {"m_name": "Brazilian", "m_code": "pt-BR"},
                            {"m_name": "Chinese (Traditional)", "m_code": "zh-TW"},
                            {"m_name": "Chinese (Simplified)", "m_code": "zh-CN"}],
            "m_terms": [{"m_term": "Hud/Continue", "m_translations": ["CONTINUE", "CONTINUAR", "", ""]}]}})json");
        // Comes after the write, so the source file exists when the sources are updated.
        Start();
    }
    // A new run over the same folders.
    void Start() {
        // Ends the old runtime before the new one is built; assigning over it would keep both
        // alive while the new one is constructed.
        m_runtime.reset();
        Engine::RuntimeOptions options;
        options.assetsDir = m_assets.Root();
        // The same data folder is used on every start, which lets a later run find what an earlier
        // one saved.
        options.dataDir = m_assets.Root() / "data";
        m_runtime = std::make_unique<Engine::Runtime>(options);
        // The source has to be listed before UpdateSources for that update to take it in.
        LocalizationManager::GlobalSources().emplace_back("Terms");
        LocalizationManager::UpdateSources();
    }

    // Declared before the runtime, so it is destroyed after it and the folder outlasts the engine
    // using it.
    AssetsTest::TempAssets m_assets;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

// No source language is named "Portuguese", so Brazilian can be found only through its code,
// pt-BR. A device language without a counterpart, such as Thai, gives an empty string and not a
// fallback language.
TEST_F(LocalizationTest, MatchesASystemLanguageByNameThenCodeThenLanguagePart) {
    struct Case {
        const char* device;
        const char* supported;
    };
    for (const Case& c : {Case{"English", "English"}, Case{"Portuguese", "Brazilian"},
                          Case{"ChineseSimplified", "Chinese (Simplified)"}, Case{"Chinese", "Chinese (Traditional)"},
                          Case{"Thai", ""}, Case{"Unknown", ""}}) {
        EXPECT_EQ(LocalizationManager::GetSupportedLanguage(c.device), c.supported) << c.device;
    }
    EXPECT_EQ(LocalizationManager::GetLanguageCode("Brazilian"), "pt-BR");
}

TEST_F(LocalizationTest, TheLanguageSetIsRememberedForTheNextRun) {
    LocalizationManager::SetLanguageAndCode("Brazilian", "pt-BR");
    // Replaces the runtime without setting a language again, so the checks below see what was
    // carried over.
    Start();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Brazilian");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "pt-BR");
}

TEST_F(LocalizationTest, LocalizeSetsTheTranslationOnEnableAndOnEachChange) {
    // Fixes the starting language, so the result does not hang on the device the test runs on.
    LocalizationManager::SetLanguageAndCode("English", "en");
    Engine::GameObject* label = Engine::GameObject::Create("Label");
    label->SetActive(false);  // enabled once its term is set, as content does
    auto* text = label->AddComponent<Engine::UI::Text>();
    // A text unlike any translation, so that the replacement on enabling is visible.
    text->SetText("authored");
    auto* localize = label->AddComponent<Localization::Localize>();
    localize->m_term = "Hud/Continue";
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "CONTINUE");

    // The label stays enabled here, so the new text must come from the change itself.
    LocalizationManager::SetLanguageAndCode("Brazilian", "pt-BR");
    EXPECT_EQ(text->GetText(), "CONTINUAR");
    // No translation: the text keeps what it shows.
    LocalizationManager::SetLanguageAndCode("Chinese (Simplified)", "zh-CN");
    EXPECT_EQ(text->GetText(), "CONTINUAR");

    // Disabled, it misses changes and catches up when enabled again.
    label->SetActive(false);
    // English has a translation, so only being disabled can explain the text staying "CONTINUAR".
    LocalizationManager::SetLanguageAndCode("English", "en");
    EXPECT_EQ(text->GetText(), "CONTINUAR");
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "CONTINUE");
}

}  // namespace
