#pragma once
// One queued request of the UI manager, made by the manager only. Fields a form does not set
// stay empty or false.

#include "ui/UIPanelData.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace DI {
class Container;
}

class UIPanelOperation {
public:
    enum class OperationType { ShowPanel = 1, HidePanel = 2, UpdatePanel = 3, ChangePanel = 4 };

    // A show.
    UIPanelOperation(OperationType type, std::string panelId, std::shared_ptr<UIPanelData> data,
                     DI::Container* injectContainer, std::function<void()> completeAction, bool isInstanceAnim)
        : Type(type),
          PanelId(std::move(panelId)),
          Data(std::move(data)),
          InjectContainer(injectContainer),
          CompleteAction(std::move(completeAction)),
          IsInstanceAnim(isInstanceAnim) {}
    // A hide.
    UIPanelOperation(OperationType type, std::string panelId, std::function<void()> completeAction, bool isInstanceAnim)
        : Type(type), PanelId(std::move(panelId)), CompleteAction(std::move(completeAction)), IsInstanceAnim(isInstanceAnim) {}
    // A change: `panelId` is the panel to show.
    UIPanelOperation(OperationType type, std::string hidePanelId, std::string panelId, std::shared_ptr<UIPanelData> data,
                     DI::Container* injectContainer, std::function<void()> completeAction, bool isInstanceAnim)
        : Type(type),
          PanelId(std::move(panelId)),
          HidePanelId(std::move(hidePanelId)),
          Data(std::move(data)),
          InjectContainer(injectContainer),
          CompleteAction(std::move(completeAction)),
          IsInstanceAnim(isInstanceAnim) {}
    // An update.
    UIPanelOperation(OperationType type, std::string panelId, std::shared_ptr<UIPanelData> data)
        : Type(type), PanelId(std::move(panelId)), Data(std::move(data)) {}

    OperationType Type;
    std::string PanelId;
    std::string HidePanelId;
    std::shared_ptr<UIPanelData> Data;
    // Instantiates the panel; empty means the manager's own. Must outlive the operation.
    DI::Container* InjectContainer = nullptr;
    std::function<void()> CompleteAction;
    bool IsInstanceAnim = false;
};
