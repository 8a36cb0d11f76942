/*
 * Subscribes to language changes while enabled and writes the translation of m_term to a Text.
 * OnEnable also localizes once itself, because changes made while disabled were not heard.
 */
#include "platform/localization/Localize.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace Localization {
namespace {

const bool registered = Reflect::Register<Localize>("Localize")
                            .Field("m_term", &Localize::m_term)
                            .Field("m_target", &Localize::m_target);

}  // namespace

void Localize::OnEnable() {
    m_languageChanged = LocalizationManager::OnLocalizeEvent([this] { OnLocalize(); });
    OnLocalize();
}

// The callback captures `this`, so the subscription must end here.
void Localize::OnDisable() { m_languageChanged.Dispose(); }

void Localize::OnLocalize() {
    Engine::UI::Text* text = m_target ? m_target.Get() : GetComponent<Engine::UI::Text>();
    // Without a Text or a term nothing is looked up.
    if (text == nullptr || m_term.empty()) return;
    if (auto translation = LocalizationManager::GetTranslation(m_term)) text->SetText(std::move(*translation));
}

}  // namespace Localization
