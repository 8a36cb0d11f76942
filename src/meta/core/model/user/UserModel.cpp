/*
 * Registers the user's stored record by name and runs its timed bonus. SetBonusTime stores an
 * absolute end, and the queries compare that end with the clock on each call, so they need no
 * timer. The reactive flag is a copy for subscribers, brought up to date by
 * RefreshBonusTimeActiveState, which a one-second timer repeats while the bonus runs. The timer
 * isn't registered, so a loaded record needs a refresh and then TryStartWaiter, in that order.
 */
#include "meta/core/model/user/UserModel.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/rx_frame/FrameTimers.h"

namespace Zarvo::Meta::Core::Model::User {

bool RegisterUserModel() {
    using Bonus = UserModel::BonusTime;
    // The && runs left to right, so BonusTime is registered before the class that has a field of
    // it.
    return Reflect::Register<Bonus>("Zarvo.Meta.Core.Model.User.UserModel.BonusTime")
               .Field("AddPercentes", &Bonus::AddPercentes)
               .Field("EndTime", &Bonus::EndTime) &&
           Reflect::Register<UserModel>("Zarvo.Meta.Core.Model.User.UserModel")
               .Field("Items", &UserModel::m_items)
               .Field("EquippedItems", &UserModel::m_equippedItems)
               .Property("FailsCount", &UserModel::FailsCount)
               .Field("CurrentTimeBonus", &UserModel::m_currentTimeBonus)
               .Field("IsBonusTimeActive", &UserModel::m_isBonusTimeActive)
               .Field("CurrentLevelNumber", &UserModel::CurrentLevelNumber)
               .Field("CurrentLevelIndex", &UserModel::CurrentLevelIndex)
               .Field("CurrentSubLevel", &UserModel::CurrentSubLevel)
               .Field("AttemptsLevel", &UserModel::AttemptsLevel)
               .Field("AttemptsCount", &UserModel::AttemptsCount)
               .Field("Id", &UserModel::Id)
               .OmitWhenEmpty()
               .Field("PlayTime", &UserModel::PlayTime)
               .Field("FirstBonusTimeReceived", &UserModel::FirstBonusTimeReceived)
               .Field("SoundEnabled", &UserModel::SoundEnabled)
               .Field("VibrationEnabled", &UserModel::VibrationEnabled);
}

namespace {

const bool registered = RegisterUserModel();

}  // namespace

void UserModel::SetBonusTime(float multiplierPercents, double durationSeconds) {
    FirstBonusTimeReceived = true;
    // The end is a point in UTC, so time spent outside the game counts too. A new call replaces a
    // running bonus instead of extending it.
    m_currentTimeBonus.EndTime = (Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(durationSeconds)).Ticks();
    // 150 is stored as 50; GetBonusTime(10) then gives 50 * 10 / 100 = 5, and
    // GetTotalBonusTime(10) gives 15.
    m_currentTimeBonus.AddPercentes = multiplierPercents - 100.0f;
    // Must come before TryStartWaiter, which reads the flag and not the clock: with the flag still
    // false no timer would start.
    RefreshBonusTimeActiveState();
    TryStartWaiter();
}

bool UserModel::GetIsBonusTimeActive() const { return m_currentTimeBonus.EndTime > Engine::DateTime::UtcNow().Ticks(); }

Engine::TimeSpan UserModel::GetBonusTimeLeft() const {
    if (!GetIsBonusTimeActive()) return Engine::TimeSpan(0);
    return Engine::TimeSpan(m_currentTimeBonus.EndTime - Engine::DateTime::UtcNow().Ticks());
}

float UserModel::GetBonusTime(float gameTime) const {
    return GetIsBonusTimeActive() ? m_currentTimeBonus.AddPercentes * gameTime / 100.0f : 0.0f;
}

void UserModel::RefreshBonusTimeActiveState() {
    m_isBonusTimeActive.SetValue(GetIsBonusTimeActive());
    // On the tick that finds the bonus over, this ends the timer from within its own callback,
    // after subscribers of the flag were told.
    if (!m_isBonusTimeActive.Value()) m_activeBonusWaiter.Dispose();
}

void UserModel::TryStartWaiter() {
    if (!m_isBonusTimeActive.Value()) return;
    // Between ticks the flag can lag behind the end by about a second, while GetIsBonusTimeActive
    // is exact. The callback holds a bare this, so the record must stay at its address while the
    // timer runs.
    m_activeBonusWaiter = Rx::Interval(1.0).Subscribe([this](long long) { RefreshBonusTimeActiveState(); });
}

}  // namespace Zarvo::Meta::Core::Model::User
