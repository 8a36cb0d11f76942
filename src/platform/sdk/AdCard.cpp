/*
 * Shows one copy of a prefab at a time and routes its button click to the caller. Show clears the
 * old card, gets the source from Template, which loads it on first use, and keeps a handle to the
 * copy and the click subscription. Hide releases both, and the destructor goes through it.
 */
#include "platform/sdk/AdCard.h"

#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

#include <utility>

namespace Sdk {

AdCard::AdCard(std::filesystem::path templateFile) : m_templateFile(std::move(templateFile)) {}

AdCard::~AdCard() { Hide(); }

const Engine::GameObject* AdCard::Template() {
    // Either outcome is remembered: after a failed load this AdCard returns null from here on,
    // without reading the file again.
    if (!m_template && !m_templateFailed) {
        Engine::Loaded<Engine::Prefab> loaded = Engine::ContentLoader().LoadPrefab(m_templateFile);
        if (loaded.ok) {
            m_template = std::move(loaded.value);
        } else {
            m_templateFailed = true;
            Engine::Debug::LogError("The ad card cannot be shown: {}", loaded.Joined());
        }
    }
    return m_template ? &m_template->Root() : nullptr;
}

void AdCard::Show(const std::string& caption, std::function<void()> onClick) {
    Hide();
    const Engine::GameObject* source = Template();
    if (source == nullptr || !Engine::Runtime::HasCurrent()) return;
    Engine::GameObject* card = Engine::Instantiate(*source);
    if (card == nullptr) return;
    Engine::Runtime::Current().DontDestroyOnLoad(*card);
    m_card = Engine::Handle<Engine::GameObject>(card);
    if (auto* text = card->GetComponentInChildren<Engine::UI::Text>(true)) text->SetText(caption);
    if (auto* button = card->GetComponentInChildren<Engine::UI::Button>(true)) {
        m_click = button->OnClick().AddListener(std::move(onClick));
    }
}

void AdCard::Hide() {
    // Engine::Destroy takes effect at the end of the frame, so the listener goes first and a card
    // on its way out no longer calls back.
    m_click.Dispose();
    if (Engine::GameObject* card = m_card.Get()) Engine::Destroy(card);
    m_card = {};
}

}  // namespace Sdk
