#pragma once
// The outcome a host shows the result screen with. The result-screen module takes it as its
// ShowArgs (it cannot be nested in the module, which names it in its own base, hence a class
// of its own). Main thread only.

#include "meta/core/modules/BaseModule.h"
#include "platform/object/Object.h"

#include <functional>
#include <string>

namespace Engine {
class GameObject;
}

namespace Zarvo::Meta::ResultScreen {

class ResultScreenShowArgs : public Zarvo::Meta::Core::Modules::BaseModule::AbstractArgs {
public:
    std::function<void()> EventReplay;       // replays the level; may be empty
    float MinAccuracy = 0.0f;                // where the accuracy count-up starts
    float MaxAccuracy = 0.0f;                // the accuracy bar's full scale
    float CurrentAccuracy = 0.0f;            // where the count-up ends
    int AllStarsCount = 0;                   // star slots
    int StarsCount = 0;                      // stars earned
    int SoftMoneyProfit = 0;                 // coins earned, before any multiplier
    int CompletedLevelIndex = 0;             // 0-based
    bool IsWin = false;
    Engine::Handle<Engine::GameObject> Model3d;  // the model the 3D-model widget shows; may be empty
    int LeaderboardPosition = 0;             // counted from 1
    float TargetParameterValue = 0.0f;

    // "[ResultScreenModule.ShowArgs MinAccuracy=.. MaxAccuracy=.. CurrentAccuracy=.. ...]"
    std::string ToString() const;
};

}  // namespace Zarvo::Meta::ResultScreen
