#pragma once
// A game-core panel from its shipped template, injected with the event hub; the hub's
// requests are recorded by name, in order.

#include "meta/game_core/StateManagerProxy.h"
#include "platform/rx/CompositeDisposable.h"
#include "ui/PanelRun.h"

#include <memory>
#include <string>
#include <vector>

namespace GameCoreTesting {

class GameCorePanelRun : public UiTesting::PanelRun {
protected:
    GameCorePanelRun() {
        m_container.BindInterfacesAndSelfTo<StateManagerProxy, IStateComplete, ILevelResult, ILevelExit, IGameState>()
            .AsSingle();
        m_proxy = m_container.Resolve<StateManagerProxy>();
        Record(m_proxy->OnStateCompleteEvent(), "StateComplete");
        Record(m_proxy->OnReturnToMenuEvent(), "ReturnToMenu");
        Record(m_proxy->OnLevelCompleteEvent(), "LevelComplete");
        Record(m_proxy->OnLevelRestartEvent(), "LevelRestart");
        Record(m_proxy->OnLevelFailEvent(), "LevelFail");
    }

    std::shared_ptr<StateManagerProxy> m_proxy;
    std::vector<std::string> m_requests;

private:
    void Record(Rx::EventSource<>& event, std::string name) {
        event.Add([this, name] { m_requests.push_back(name); }).AddTo(m_hub);
    }

    Rx::CompositeDisposable m_hub;
};

}  // namespace GameCoreTesting
