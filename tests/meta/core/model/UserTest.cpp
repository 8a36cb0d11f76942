// The user: its stored form, the coins item and its mirror, items, attempts and bonus time.
#include "storage/DataModelFixture.h"

#include "meta/core/model/item/currency/CrystalsCurrency.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/json/Serializer.h"
#include "platform/math/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Model::Item::Currency::CoinsCurrency;
using Model::Item::Currency::CrystalsCurrency;
using StorageTesting::DataModels;
using StorageTesting::TempDataDir;
using StorageTesting::User;

// A user record as the game's first releases stored it.
const char* const kStoredUser = R"({
  "CurrentTimeBonus": {"AddPercentes": 50.0, "EndTime": 1},
  "IsBonusTimeActive": {"Value": true, "HasValue": true},
  "CurrentLevelNumber": 12,
  "CurrentLevelIndex": {"Value": 11, "HasValue": true},
  "CurrentSubLevel": {"Value": 2, "HasValue": true},
  "AttemptsLevel": 11,
  "AttemptsCount": 3,
  "Id": "player-7",
  "PlayTime": 812.5,
  "FirstBonusTimeReceived": true,
  "SoundEnabled": false,
  "VibrationEnabled": true,
  "Items": [
    {"$type": "Model.Item.Currency.CoinsCurrency, Zarvo.Modules", "Id": "Coins", "IsEquipable": false,
     "ReactiveValue": {"Value": 120.0, "HasValue": true}, "Value": 120.0},
    {"$type": "Model.Item.Currency.CrystalsCurrency, Zarvo.Modules", "IsEquipable": false,
     "ReactiveValue": {"Value": 4.0, "HasValue": true}, "Value": 4.0}
  ],
  "EquippedItems": [
    {"$type": "Model.Item.Currency.CrystalsCurrency, Zarvo.Modules", "IsEquipable": false,
     "ReactiveValue": {"Value": 4.0, "HasValue": true}, "Value": 4.0}
  ],
  "FailsCount": 9
})";

// Gives the runtime the test's own temporary folder as its data folder, so that a test starts from
// its own store.
Engine::RuntimeOptions On(const TempDataDir& data) {
    Engine::RuntimeOptions options;
    options.dataDir = data.Path();
    return options;
}

// Gives each test a fresh data folder, runtime and set of models. The tests pass the stored record
// as text and then work on the loaded user.
class UserTest : public testing::Test {
protected:
    // The text has to be in PlayerPrefs before the models load the user, so it is written first.
    // With null nothing is written, and the user loads as on a first start.
    std::shared_ptr<User> Loaded(const char* stored = nullptr) {
        if (stored != nullptr) Engine::PlayerPrefs::SetString(StorageTesting::kUserKey, stored);
        return m_models->LoadedUser();
    }

    // The order of these three members matters. The runtime's initializer reads the folder, so the
    // folder must be built before it; destruction runs backwards, so the models go while the
    // runtime still exists and the folder goes last.
    TempDataDir m_data;
    Engine::Runtime m_runtime{On(m_data)};
    std::unique_ptr<DataModels> m_models = DataModels::With<>();
};

TEST_F(UserTest, TheStoredFormLoadsAndIsWrittenBackInTheSameForm) {
    auto user = Loaded(kStoredUser);
    const auto& data = user->Data();
    // A record was found, so the user does not count as new; the first-load test below expects the
    // opposite.
    EXPECT_FALSE(user->JustCreate());
    EXPECT_EQ(data.CurrentLevelNumber, 12);
    EXPECT_EQ(data.CurrentLevelIndex.Value(), 11);
    EXPECT_EQ(data.CurrentSubLevel.Value(), 2);
    EXPECT_EQ(data.AttemptsCount, 3);
    EXPECT_EQ(data.Id, "player-7");
    EXPECT_FLOAT_EQ(data.PlayTime, 812.5f);
    EXPECT_FALSE(data.SoundEnabled);
    EXPECT_EQ(data.FailsCount(), 0) << "written only";
    // The bonus ended long ago: recomputed on load.
    EXPECT_FALSE(data.IsBonusTimeActive().Value());
    // The end of the bonus clears the active flag but not the percentage, which stays as stored
    // and is compared with the original again after the save.
    EXPECT_FLOAT_EQ(data.CurrentTimeBonus().AddPercentes, 50.0f);
    ASSERT_EQ(data.Items().size(), 2u);
    EXPECT_EQ(user->GetItem<CoinsCurrency>()->Value(), 120.0);
    EXPECT_EQ(user->CoinsCountReactive().Value(), 120.0);
    // The stored crystals have no "Id" member, so the id stays empty on load. The save must then
    // leave it out again, which the last check of this test covers.
    EXPECT_EQ(user->GetItem<CrystalsCurrency>()->Id(), "");
    ASSERT_EQ(data.EquippedItems().size(), 1u);
    EXPECT_NE(data.EquippedItems()[0], data.Items()[1]) << "equipped items are objects of their own";

    // From here on the saved text is parsed and compared with the original as JSON values, so
    // spacing and the order of members do not matter.
    user->Save();
    const nlohmann::json stored = StorageTesting::StoredUser();
    const nlohmann::json original = nlohmann::json::parse(kStoredUser);
    // Lists members whose value must survive a load and a save unchanged. For the items that
    // includes the "$type" texts and the order in the array. The active flag and FailsCount are
    // left out because their values change on the way, from true to false and from 9 to 0.
    for (const char* member : {"CurrentLevelIndex", "CurrentSubLevel", "CurrentTimeBonus", "Items", "EquippedItems", "Id",
                               "AttemptsLevel", "PlayTime", "SoundEnabled"}) {
        EXPECT_EQ(stored[member], original[member]) << member;
    }
    EXPECT_EQ(stored["IsBonusTimeActive"], (nlohmann::json{{"Value", false}, {"HasValue", true}}));
    EXPECT_EQ(stored["FailsCount"], 0);
    EXPECT_FALSE(stored["Items"][1].contains("Id")) << "an empty id is left out";
}

TEST_F(UserTest, AFirstLoadAddsTheCoinsItemAndTheMirrorFollowsItInTheSameCall) {
    auto user = Loaded();
    EXPECT_TRUE(user->JustCreate());
    ASSERT_EQ(user->Data().Items().size(), 1u);
    auto coins = user->GetItem<CoinsCurrency>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->Id(), "Coins");
    EXPECT_EQ(coins->Value(), 0.0);
    EXPECT_TRUE(user->Data().EquippedItems().empty());
    EXPECT_EQ(user->CoinsCountReactive().Value(), 0.0);
    // The load adds the coins item to the user in memory; the stored record still has an empty
    // list at this point.
    EXPECT_TRUE(StorageTesting::StoredUser()["Items"].empty()) << "stored by the next save";

    // No frame runs between the call and the check, so the mirror has to be up to date when
    // SetCoinsCount returns.
    user->SetCoinsCount(120);
    EXPECT_EQ(user->CoinsCountReactive().Value(), 120.0);

    // Adding coins to a user who already has some merges the amounts: 120 + 30 = 150. The call
    // returns the item that was there before, not the one passed in, and the list does not grow.
    auto more = std::make_shared<CoinsCurrency>();
    more->SetValue(30);
    EXPECT_EQ(user->AddItem(more, true, true), coins);
    EXPECT_EQ(user->GetItems<CoinsCurrency>().size(), 1u);
    EXPECT_EQ(user->CoinsCount(), 150.0);
    EXPECT_EQ(user->CoinsCountReactive().Value(), 150.0);

    auto spend = std::make_shared<CoinsCurrency>();
    // More than the user owns: 150 - 200 gives -50. DecreaseItem does not stop at 0, so a caller
    // that must not overspend has to compare the amounts first.
    spend->SetValue(200);
    user->DecreaseItem<CoinsCurrency>(spend);
    EXPECT_EQ(user->CoinsCount(), -50.0);
    user->DecreaseItem<CrystalsCurrency>(spend);  // matches by exact class: nothing
    EXPECT_EQ(user->CoinsCount(), -50.0);
}

TEST_F(UserTest, AfterAFailedLoadTheCoinsItemIsMadeWhenTheCoinsAreUsed) {
    // The text breaks off inside the array, so it cannot be parsed. Unlike a first load, this
    // leaves the user without a coins item, and SetCoinsCount has to make one.
    auto user = Loaded("{\"Items\": [");
    EXPECT_TRUE(user->Data().Items().empty());
    user->SetCoinsCount(40);
    EXPECT_EQ(user->CoinsCount(), 40.0);
    EXPECT_EQ(user->GetItems<CoinsCurrency>().size(), 1u);
}

TEST_F(UserTest, ItemsMatchByIdWhenAddedAndEquipReplacesTheSameClass) {
    auto user = Loaded();
    auto red = std::make_shared<CrystalsCurrency>();
    red->SetId("red");
    red->SetValue(2);
    auto blue = std::make_shared<CrystalsCurrency>();
    blue->SetId("blue");
    // Both crystals are of one class but have different ids, so they stay two entries instead of
    // merging as the coins do.
    user->AddItem(red, true, true);
    user->AddItem(blue, false, false);
    EXPECT_EQ(user->GetItem("blue"), blue);
    EXPECT_EQ(user->GetItem("green"), nullptr);
    EXPECT_EQ(user->GetItems<CrystalsCurrency>().size(), 2u);
    EXPECT_FALSE(user->IsEquippedItem(red)) << "currencies are not equipable";

    user->EquipItem("red", false);
    user->EquipItem("  ", true);  // blank: nothing
    EXPECT_TRUE(user->IsEquippedItem(red));
    // Equipping blue takes red out of the equipped list, though red stays among the user's items.
    // Unequipping blue afterwards leaves the list empty; red does not come back.
    user->EquipItem(blue, true);  // the red crystal is of the same class
    EXPECT_FALSE(user->IsEquippedItem(red));
    EXPECT_EQ(user->GetEquippedItem(typeid(CrystalsCurrency)), blue);
    user->UnequipItem(blue);
    EXPECT_TRUE(user->Data().EquippedItems().empty());
}

TEST_F(UserTest, AttemptsCountOnTheCurrentLevelIndexAndRestartOnANewOne) {
    auto user = Loaded();
    user->Data().CurrentLevelIndex.SetValue(4);
    for (int i = 0; i < 3; ++i) user->IncAttemptsCount();
    EXPECT_EQ(user->Data().AttemptsLevel, 4);
    EXPECT_EQ(user->Data().AttemptsCount, 3);
    // The count belongs to one level index. The recorded level is still 4 when the next attempt is
    // counted at index 5, so the count starts over, at 1 and not 0, because that attempt is the
    // first on the new level.
    user->Data().CurrentLevelIndex.SetValue(5);
    user->IncAttemptsCount();
    EXPECT_EQ(user->Data().AttemptsLevel, 5);
    EXPECT_EQ(user->Data().AttemptsCount, 1);
}

// Only an edited or very old store holds such a count; it must not wrap below 0.
TEST_F(UserTest, AStoredAttemptsCountAtTheTopOfTheRangeStaysThere) {
    // The recorded level equals the current index, so the attempt takes the counting path. With
    // different levels the count would simply restart at 1 and the upper limit would not be
    // tested. 2147483647 is the largest int, and adding 1 to it would overflow.
    auto user = Loaded(R"({"CurrentLevelIndex": {"Value": 4}, "AttemptsLevel": 4, "AttemptsCount": 2147483647})");
    user->IncAttemptsCount();
    EXPECT_EQ(user->Data().AttemptsLevel, 4);
    EXPECT_EQ(user->Data().AttemptsCount, std::numeric_limits<int>::max());
}

TEST_F(UserTest, ABonusCountsWhileActiveAndItsTimerNoticesTheEndEverySecondOfFrames) {
    auto user = Loaded();
    auto& data = user->Data();
    // The first argument is the whole percentage, of which the part above 100 is kept: 150 gives
    // 50. A value of 10 therefore earns 5 extra, 15 in total. The time left is compared with 3590
    // rather than 3600 because the clock runs on during the test.
    data.SetBonusTime(150.0f, 3600.0);
    EXPECT_TRUE(data.FirstBonusTimeReceived);
    EXPECT_FLOAT_EQ(data.CurrentTimeBonus().AddPercentes, 50.0f);
    EXPECT_TRUE(data.IsBonusTimeActive().Value());
    EXPECT_FLOAT_EQ(data.GetBonusTime(10.0f), 5.0f);
    EXPECT_FLOAT_EQ(data.GetTotalBonusTime(10.0f), 15.0f);
    EXPECT_GT(data.GetBonusTimeLeft().TotalSeconds(), 3590.0);

    data.SetBonusTime(200.0f, 0.02);
    // Two clocks are at work. GetBonusTime and GetBonusTimeLeft follow the real time and give 0 as
    // soon as the end has passed, while the reactive flag changes when the frame timer fires. No
    // frame runs during the sleep, so the flag is still true after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // the end has passed on the clock
    EXPECT_EQ(data.GetBonusTime(10.0f), 0.0f);
    EXPECT_EQ(data.GetBonusTimeLeft().Ticks(), 0);
    m_runtime.RunFrames(59);  // 1/60 s frames: the timer has not fired yet
    EXPECT_TRUE(data.IsBonusTimeActive().Value());
    // The 60th frame completes one second of frame time, 60 x 1/60, and the timer then clears the
    // flag.
    m_runtime.RunFrames(1);
    EXPECT_FALSE(data.IsBonusTimeActive().Value());
}

// Once the bonus has ended no timer reads the record any more: an end moved later in the
// record itself, which only a timer still running would read, stays unnoticed.
TEST_F(UserTest, TheBonusTimerStopsOnceTheBonusHasEnded) {
    auto user = Loaded();
    auto& data = user->Data();
    data.SetBonusTime(200.0f, 0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    m_runtime.RunFrames(60);
    ASSERT_FALSE(data.IsBonusTimeActive().Value());

    const std::int64_t later = (Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(3600)).Ticks();
    std::string error;
    // Writes the new end straight into the live record, going around SetBonusTime. The text names
    // just the bonus, with an end one hour ahead in ticks.
    ASSERT_TRUE(Json::Serializer().FromJson(
        R"({"CurrentTimeBonus": {"AddPercentes": 100.0, "EndTime": )" + std::to_string(later) + "}}", data, error))
        << error;
    // Shows that the record itself now counts as active, so the false flag below can be explained
    // by no timer looking at it.
    ASSERT_TRUE(data.GetIsBonusTimeActive());
    // Two seconds of frames, so a timer that still ran once a second would have had two chances to
    // set the flag.
    m_runtime.RunFrames(120);
    EXPECT_FALSE(data.IsBonusTimeActive().Value());
}

}  // namespace
