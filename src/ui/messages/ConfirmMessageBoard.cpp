/*
 * Shows a message and one caption from the board's data, and hands a click to the base's Press.
 * Awake has to come before the first Initialize: it saves the caption found in the template, which
 * ShowData then overwrites.
 */
#include "ui/messages/ConfirmMessageBoard.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::UI {

bool RegisterConfirmMessageBoard() {
    using C = ConfirmMessageBoard;
    return Reflect::Register<C>("ConfirmMessageBoard")
        .Base<UIPanel>()
        .Field("m_message", &C::m_message)
        .Field("m_buttonName", &C::m_buttonName)
        .Method("OnClick", &C::OnClick);
}

namespace {
const bool registered = RegisterConfirmMessageBoard();
}

void ConfirmMessageBoard::Awake() { m_buttonDefaultName = TextOf(m_buttonName.Get()); }

void ConfirmMessageBoard::Initialize(std::shared_ptr<UIPanelData> data) {
    // The base stores the new data first; ShowData reads it back through DataOrDefaults, so the
    // other order would show the earlier texts.
    UIMessageBoard::Initialize(std::move(data));
    ShowData();
}

void ConfirmMessageBoard::UpdatePanel(std::shared_ptr<UIPanelData> data) {
    UIMessageBoard::UpdatePanel(std::move(data));
    ShowData();
}

void ConfirmMessageBoard::OnClick() { Press(DataOrDefaults().Button()); }

void ConfirmMessageBoard::ShowData() {
    SetText(m_message.Get(), DataOrDefaults().Message());
    SetText(m_buttonName.Get(), DataOrDefaults().Button().Caption(m_buttonDefaultName));
}

}  // namespace Zarvo::Meta::Core::UI
