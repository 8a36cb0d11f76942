#pragma once
// The base of the message boards: a panel with data of class T (a UIPanelData). Unlike
// UiPanel<T>, Data is set before the base Initialize and UpdatePanel run and cleared after
// the base DeInitialize, so a board's data is in place whenever the base panel acts.
// Data of another class is an error: it is logged, naming the board, and Data stays empty;
// the board then shows what a T made by default would.

#include "core/utils/ActionExtention.h"
#include "core/utils/ClassCheck.h"
#include "platform/engine/ui/Text.h"
#include "platform/reflect/ValueType.h"
#include "ui/UIPanel.h"
#include "ui/messages/UiMessageBoardButton.h"

#include <string>

#include <memory>
#include <typeinfo>
#include <utility>

namespace Zarvo::Meta::Core::UI {

template <class T>
class UIMessageBoard : public UIPanel {
public:
    const std::shared_ptr<T>& Data() const { return m_data; }

    void Initialize(std::shared_ptr<UIPanelData> data) override {
        m_data = Convert(data);
        UIPanel::Initialize(std::move(data));
    }
    void UpdatePanel(std::shared_ptr<UIPanelData> data) override {
        m_data = Convert(data);
        UIPanel::UpdatePanel(std::move(data));
    }
    void DeInitialize() override {
        UIPanel::DeInitialize();
        m_data.reset();
    }

protected:
    // Data, or the defaults when there is none.
    const T& DataOrDefaults() const {
        static const T defaults;
        return m_data ? *m_data : defaults;
    }

    // A press: the caller's callback first, then the board asks to be hidden, so a board the
    // callback shows queues behind this hide. The callback is copied, as it may replace Data.
    void Press(const UiMessageBoardButton& button) {
        const UiMessageBoardButton::ButtonAction action = button.Action();
        Extensions::ActionExtention::SafeInvoke(action);
        InvokeHidePanel();
    }

    // Text components are set in the template and may be missing.
    static std::string TextOf(const Engine::UI::Text* text) { return text != nullptr ? text->GetText() : std::string(); }
    static void SetText(Engine::UI::Text* text, std::string value) {
        if (text != nullptr) text->SetText(std::move(value));
    }

private:
    std::shared_ptr<T> Convert(const std::shared_ptr<UIPanelData>& data) const {
        return Zarvo::Core::Utils::CastOrEmpty<T>(data, Reflect::ShortName(typeid(*this)), "panel data");
    }

    std::shared_ptr<T> m_data;
};

}  // namespace Zarvo::Meta::Core::UI
