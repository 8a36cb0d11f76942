#pragma once
// The user's stored record: inventory, level progress, attempts, settings and an optional
// timed bonus. Stored as in User.h; FailsCount is written only. Main thread only.

#include "meta/core/model/item/IItem.h"
#include "platform/math/DateTime.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zarvo::Meta::Core::Model::User {

class UserModel {
public:
    struct BonusTime {
        float AddPercentes = 0.0f;  // added on top of 100 percent
        std::int64_t EndTime = 0;   // UTC, in DateTime ticks
    };

    std::vector<std::shared_ptr<::Model::Item::IItem>>& Items() { return m_items; }
    const std::vector<std::shared_ptr<::Model::Item::IItem>>& Items() const { return m_items; }
    std::vector<std::shared_ptr<::Model::Item::IItem>>& EquippedItems() { return m_equippedItems; }
    const std::vector<std::shared_ptr<::Model::Item::IItem>>& EquippedItems() const { return m_equippedItems; }
    int FailsCount() const { return m_failsCount; }
    const Rx::IReadOnlyReactiveProperty<bool>& IsBonusTimeActive() const { return m_isBonusTimeActive; }
    const BonusTime& CurrentTimeBonus() const { return m_currentTimeBonus; }

    // FirstBonusTimeReceived, a bonus of multiplierPercents - 100 percent ending
    // durationSeconds from now, then the state refreshed and the timer started when active.
    void SetBonusTime(float multiplierPercents, double durationSeconds);
    bool GetIsBonusTimeActive() const;  // the end lies after the current UTC time
    Engine::TimeSpan GetBonusTimeLeft() const;  // zero when inactive
    float GetBonusTime(float gameTime) const;   // the bonus part of gameTime, 0 when inactive
    float GetTotalBonusTime(float gameTime) const { return GetBonusTime(gameTime) + gameTime; }
    // IsBonusTimeActive from the clock; an inactive bonus stops and forgets the timer.
    void RefreshBonusTimeActiveState();
    // While the bonus is active, refreshes it every second of frame time.
    void TryStartWaiter();

    int CurrentLevelNumber = 0;
    Rx::ReactiveProperty<int> CurrentLevelIndex{0};  // the level index the game plays
    Rx::ReactiveProperty<int> CurrentSubLevel{0};
    int AttemptsLevel = 0;  // the level index AttemptsCount belongs to
    int AttemptsCount = 0;
    std::string Id;  // stored only when set
    float PlayTime = 0.0f;
    bool FirstBonusTimeReceived = false;
    bool SoundEnabled = true;
    bool VibrationEnabled = true;

private:
    friend bool RegisterUserModel();

    std::vector<std::shared_ptr<::Model::Item::IItem>> m_items;
    std::vector<std::shared_ptr<::Model::Item::IItem>> m_equippedItems;
    int m_failsCount = 0;
    BonusTime m_currentTimeBonus;
    Rx::Subscription m_activeBonusWaiter;  // never stored
    Rx::ReactiveProperty<bool> m_isBonusTimeActive{false};
};

}  // namespace Zarvo::Meta::Core::Model::User
