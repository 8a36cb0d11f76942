#pragma once
// A panel with data of class T (a UIPanelData). Data of another class is an error: it is
// logged, naming the panel, and Data stays empty (BaseData still holds what was given).

#include "core/utils/ClassCheck.h"
#include "platform/reflect/ValueType.h"
#include "ui/UIPanel.h"

#include <memory>
#include <typeinfo>
#include <utility>

template <class T>
class UiPanel : public UIPanel {
public:
    const std::shared_ptr<T>& Data() const { return m_data; }

    void Initialize(std::shared_ptr<UIPanelData> data) override {
        UIPanel::Initialize(data);
        m_data = Convert(data);
    }
    void UpdatePanel(std::shared_ptr<UIPanelData> data) override {
        UIPanel::UpdatePanel(data);
        m_data = Convert(data);
    }
    void DeInitialize() override {
        m_data.reset();
        UIPanel::DeInitialize();
    }

private:
    std::shared_ptr<T> Convert(const std::shared_ptr<UIPanelData>& data) const {
        return Zarvo::Core::Utils::CastOrEmpty<T>(data, Reflect::ShortName(typeid(*this)), "panel data");
    }

    std::shared_ptr<T> m_data;
};
