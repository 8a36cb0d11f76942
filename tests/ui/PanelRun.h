#pragma once
// Shipped panel templates as the UI manager makes them: a copy of the template catalogued
// under a panel id, under a 1080 x 1920 canvas, injected by a container of the test's own
// (which holds a UI manager for the panels' requests), pressed through the event system at
// 60 frames a second. The runtime keeps its player data in a throwaway folder.

#include "platform/assets/Catalog.h"
#include "platform/assets/CatalogResolver.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTestSupport.h"
#include "storage/DataModelFixture.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace UiTesting {

class PanelRun : public testing::Test {
protected:
    PanelRun()
        : m_runtime(Options(m_data)),
          m_pointer(std::make_shared<Engine::UI::Testing::ScriptedPointer>()),
          m_catalog(ReadCatalog()),
          m_resolver(SANDART_ASSETS_DIR, m_catalog) {
        m_runtime.SetInputBackend(m_pointer);
        EXPECT_TRUE(Engine::UI::Testing::LoadUi(R"({"name": "Panels", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "CanvasScaler",
                "fields": {"m_uiScaleMode": "ScaleWithScreenSize", "m_referenceResolution": [1080, 1920]}}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]})"));
        m_runtime.Frame();  // frame time from here on is 1/60 s
        m_container.Bind<UIManager>().FromInstance(*Engine::GameObject::Create("UIManager")->AddComponent<UIManager>());
    }

    // A copy of the panel's template under the canvas, injected.
    template <class TPanel>
    TPanel* Create(std::string_view panelId) {
        const std::filesystem::path file = TemplateFile(panelId);
        return file.empty() ? nullptr : CreateFrom<TPanel>(file, panelId);
    }
    // The shipped template file of the panel; empty, with a test failure, when there is none.
    std::filesystem::path TemplateFile(std::string_view panelId) {
        const Assets::CatalogEntry* entry = m_catalog.FindGuid(panelId);
        if (entry == nullptr || entry->type != Assets::AssetType::Prefab) {
            ADD_FAILURE() << panelId << " is no template in the catalogue";
            return {};
        }
        return std::filesystem::path(SANDART_ASSETS_DIR) / entry->path;
    }
    // As Create, from a template file of the test's (shipped GUIDs in it resolve).
    template <class TPanel>
    TPanel* CreateFrom(const std::filesystem::path& file, std::string_view panelId) {
        m_template = Engine::ContentLoader(&m_resolver).LoadPrefab(file);
        if (!m_template.ok) {
            ADD_FAILURE() << m_template.Joined();
            return nullptr;
        }
        Engine::GameObject* copy =
            Engine::Instantiate(m_template.value->Root(), &Engine::UI::Testing::Find("Panels")->GetTransform());
        auto* panel = copy->GetComponent<TPanel>();
        if (panel == nullptr) {
            ADD_FAILURE() << file << " has no panel of the kind at its root";
            return nullptr;
        }
        panel->SetPanelId(std::string(panelId));
        m_container.Inject(*panel);
        return panel;
    }

    // Shows the panel and waits for it to rest shown.
    void ShowAndWait(UIPanel& panel) {
        panel.ShowPanel(false);
        for (int i = 0; i < 60 && panel.State() != UIPanel::PanelState::Show; ++i) m_runtime.Frame();
        ASSERT_EQ(panel.State(), UIPanel::PanelState::Show);
    }

    // A press and a release on the middle of the element at `path` below the panel.
    void Press(const UIPanel& panel, const std::string& path) {
        Engine::Transform* t = panel.GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        Engine::UI::Canvas::ForceUpdateCanvases();
        const Engine::Rect rect = dynamic_cast<Engine::UI::RectTransform&>(*t).WorldRect();
        const Engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        m_pointer->Queue({Engine::UI::Testing::ScriptedPointer::Down(centre)});
        m_pointer->Queue({Engine::UI::Testing::ScriptedPointer::Up(centre)});
        m_runtime.RunFrames(2);
    }

    template <class T>
    static T* At(const UIPanel& panel, const std::string& path) {
        Engine::Transform* t = panel.GetTransform().Find(path);
        return t != nullptr ? t->GetGameObject().GetComponent<T>() : nullptr;
    }
    static std::string TextAt(const UIPanel& panel, const std::string& path) {
        auto* text = At<Engine::UI::Text>(panel, path);
        return text != nullptr ? text->GetText() : "<no text at " + path + ">";
    }
    static bool ActiveAt(const UIPanel& panel, const std::string& path) {
        Engine::Transform* t = panel.GetTransform().Find(path);
        return t != nullptr && t->GetGameObject().ActiveSelf();
    }

    StorageTesting::TempDataDir m_data;
    Engine::Runtime m_runtime;
    DI::Container m_container;
    std::shared_ptr<Engine::UI::Testing::ScriptedPointer> m_pointer;
    Assets::Catalog m_catalog;
    Assets::CatalogResolver m_resolver;
    Engine::Loaded<Engine::Prefab> m_template;
    Engine::LogCapture m_log;

private:
    static Engine::RuntimeOptions Options(const StorageTesting::TempDataDir& data) {
        Engine::RuntimeOptions options = Engine::UI::Testing::PortraitScreen();
        options.dataDir = data.Path();
        return options;
    }
    static Assets::Catalog ReadCatalog() {
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(SANDART_ASSETS_DIR, problems);
        EXPECT_TRUE(problems.empty());
        return catalog;
    }
};

}  // namespace UiTesting
