/*
 * Keeps the player's items, equipment, attempt count and coin mirror on top of the record that
 * DataModel holds. Assigning a record detaches the mirror, swaps the data and calls Coins, which
 * finds or adds the coins item and subscribes to it; coin reads and writes go through Coins too.
 * Inventory and equipment are separate lists of shared items, matched by id or by exact class.
 */
#include "meta/core/model/user/User.h"

#include "core/utils/SaturatingMath.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/json/Serializer.h"

#include <algorithm>

namespace Zarvo::Meta::Core::Model::User {
namespace {

const bool registered = Reflect::Register<User>("Zarvo.Meta.Core.Model.User.User").Base<DataModel<>>();

// True for empty text as well, since all_of holds on an empty range.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

int User::StoredLevelIndex() {
    const Reflect::TypeInfo* model = Reflect::Registry::Get().Find<User>();
    const Reflect::TypeInfo* record = Reflect::Registry::Get().Find<UserModel>();
    if (model == nullptr || record == nullptr) return 0;
    const std::string text = Engine::PlayerPrefs::GetString(model->name, "");
    UserModel stored;
    std::string error;
    if (text.empty() || !Json::Serializer().FromJson(text, &stored, *record, error)) return 0;
    return stored.CurrentLevelIndex.Value();
}

bool User::SetPersistence(Zarvo::Storage::PersistenceRecord record) {
    // Dropped before the swap, so the replaced record's coins item can no longer feed the mirror;
    // clearing the pointer makes Coins subscribe afresh. A refused record leaves the old data in
    // place.
    m_coinsSubscriber.Dispose();
    m_mirroredCoins = nullptr;
    if (!DataModel<UserModel>::SetPersistence(std::move(record))) return false;
    Coins();
    Data().RefreshBonusTimeActiveState();
    Data().TryStartWaiter();
    return true;
}

std::shared_ptr<::Model::Item::Currency::CoinsCurrency> User::Coins() {
    auto coins = GetItem<::Model::Item::Currency::CoinsCurrency>();
    if (!coins) {
        coins = std::make_shared<::Model::Item::Currency::CoinsCurrency>();
        // The equip flags change nothing here, as a currency is never equipable.
        AddItem(coins, true, true);
    }
    // Mirrored also before any record is assigned, so a change early in the boot is heard.
    if (coins.get() != m_mirroredCoins) {
        m_mirroredCoins = coins.get();
        m_coinsSubscriber = coins->ReactiveValue().Subscribe([this](const double& value) {
            m_coinsCountReactive.SetValue(value);
        });
    }
    return coins;
}

double User::CoinsCount() { return Coins()->Value(); }

void User::SetCoinsCount(double value) { Coins()->SetValue(value); }

User::ItemPtr User::GetItem(std::string_view itemId) const {
    for (const ItemPtr& item : Data().Items()) {
        if (item && item->Id() == itemId) return item;
    }
    return nullptr;
}

User::ItemPtr User::AddItem(ItemPtr addItem, bool autoEquip, bool autoUnequip) {
    if (!addItem) return nullptr;
    ItemPtr result = GetItem(addItem->Id());
    if (result) {
        // With 5 held and 3 added, the held item ends at 8 and the object passed in is not kept.
        result->SetValue(result->Value() + addItem->Value());
    } else {
        Data().Items().push_back(addItem);
        result = std::move(addItem);
    }
    if (autoEquip && result->IsEquipable()) EquipItem(result, autoUnequip);
    return result;
}

bool User::IsEquippedItem(const ItemPtr& item) const {
    if (!item) return false;
    const auto& equipped = Data().EquippedItems();
    return std::any_of(equipped.begin(), equipped.end(), [&](const ItemPtr& e) { return e && e->Id() == item->Id(); });
}

User::ItemPtr User::GetEquippedItem(std::type_index type) const {
    for (const ItemPtr& item : Data().EquippedItems()) {
        if (!item) continue;
        // Through a reference typeid gives the object's dynamic class, so an item of a derived
        // class does not match.
        const ::Model::Item::IItem& held = *item;
        if (std::type_index(typeid(held)) == type) return item;
    }
    return nullptr;
}

void User::UnequipItem(const ItemPtr& item) {
    if (item) UnequipItem(item->Id());
}

void User::UnequipItem(std::string_view itemId) {
    auto& equipped = Data().EquippedItems();
    std::erase_if(equipped, [&](const ItemPtr& e) { return e && e->Id() == itemId; });
}

void User::EquipItem(std::string_view itemId, bool unequipSameType) {
    if (IsBlank(itemId)) return;
    EquipItem(GetItem(itemId), unequipSameType);
}

void User::EquipItem(const ItemPtr& item, bool unequipSameType) {
    if (!item) return;
    const ::Model::Item::IItem& equipped = *item;
    // Runs before the append, or the new item could be found and removed itself. The returned
    // pointer keeps the old item alive while entries with its id are erased; null, when none of
    // that class is equipped, is ignored.
    if (unequipSameType) UnequipItem(GetEquippedItem(typeid(equipped)));
    Data().EquippedItems().push_back(item);
}

// With AttemptsLevel 4 and a count of 2, a call on level index 4 gives 3, while one on index 5
// stores level 5 and restarts at 1.
void User::IncAttemptsCount() {
    UserModel& data = Data();
    const int level = data.CurrentLevelIndex.Value();
    if (data.AttemptsLevel == level) {
        // A stored count at the top of the range stays there.
        data.AttemptsCount = Zarvo::Core::Utils::SaturatingAdd(data.AttemptsCount, 1);
    } else {
        data.AttemptsLevel = level;
        data.AttemptsCount = 1;
    }
}

}  // namespace Zarvo::Meta::Core::Model::User
