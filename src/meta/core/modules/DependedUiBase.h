#pragma once
// A module's UI: the start panel that opens with the show and closes with the hide, through
// the UI manager. The panel is instantiated from the module's own container. A start-panel
// reference without a valid key opens and closes nothing.

#include "meta/core/modules/BaseModule.h"
#include "platform/object/Object.h"
#include "ui/PanelAssetReference.h"
#include "ui/UIPanelData.h"

#include <memory>

class UIManager;

namespace Zarvo::Meta::Core::Modules {

class Module;
class ModuleViewBase;

class DependedUiBase : public BaseModule {
public:
    std::type_index BaseClass() const override { return typeid(DependedUiBase); }

    const PanelAssetReference& StartPanelRef() const { return m_startPanelRef; }
    UIManager* UiManager() const;

    // Set in the template or scene.
    PanelAssetReference m_startPanelRef;

protected:
    void OnShow() override;
    void OnHide() override;
    // The data the start panel opens with.
    virtual std::shared_ptr<UIPanelData> CreatePanelData() { return std::make_shared<UIPanelData>(); }

    // The module and the view of the container, when there are (injected); the typed UIs read
    // the one they depend on.
    Modules::Module* ContainerModule() const { return m_module.Get(); }
    ModuleViewBase* ContainerView() const { return m_view.Get(); }

private:
    friend bool RegisterDependedUiBase();

    Engine::Handle<UIManager> m_uiManager;
    Engine::Handle<Modules::Module> m_module;
    Engine::Handle<ModuleViewBase> m_view;
};

}  // namespace Zarvo::Meta::Core::Modules
