/*
 * Opens the start panel through the UI manager on show and closes it on hide. Both calls name the
 * panel by the asset GUID in m_startPanelRef, so a reference changed while the panel is open would
 * send the hide to another panel.
 */
#include "meta/core/modules/DependedUiBase.h"

#include "meta/core/modules/ModuleViewBase.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"

namespace Zarvo::Meta::Core::Modules {

bool RegisterDependedUiBase() {
    return Reflect::Register<DependedUiBase>("DependedUiBase")
        .Base<BaseModule>()
        .Field("m_startPanelRef", &DependedUiBase::m_startPanelRef)
        .Inject("UiManager", &DependedUiBase::m_uiManager)
        .Inject("DependModule", &DependedUiBase::m_module, {}, true)
        .Inject("DependView", &DependedUiBase::m_view, {}, true);
}

namespace {
const bool registered = RegisterDependedUiBase();
}  // namespace

UIManager* DependedUiBase::UiManager() const { return m_uiManager.Get(); }

void DependedUiBase::OnShow() {
    if (!m_startPanelRef.RuntimeKeyIsValid()) return;
    if (UIManager* manager = m_uiManager.Get()) {
        // CreatePanelData runs anew for each show, so every opening gets its own data object.
        manager->ShowPanel(m_startPanelRef.m_AssetGUID, CreatePanelData(), Container(), {}, false);
    }
}

void DependedUiBase::OnHide() {
    if (!m_startPanelRef.RuntimeKeyIsValid()) return;
    if (UIManager* manager = m_uiManager.Get()) manager->HidePanel(m_startPanelRef.m_AssetGUID, {}, false);
}

}  // namespace Zarvo::Meta::Core::Modules
