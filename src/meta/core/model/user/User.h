#pragma once
// The player's data model, stored under "Zarvo.Meta.Core.Model.User.User" as one JSON object:
//   "CurrentTimeBonus" {"AddPercentes", "EndTime"}, "IsBonusTimeActive", "CurrentLevelIndex" and
//   "CurrentSubLevel" as {"Value", "HasValue"}, "CurrentLevelNumber", "AttemptsLevel",
//   "AttemptsCount", "Id" (absent while empty), "PlayTime", "FirstBonusTimeReceived",
//   "SoundEnabled", "VibrationEnabled", "FailsCount" (written only), and "Items" and
//   "EquippedItems", arrays of items with their "$type"
//   (coins: "Model.Item.Currency.CoinsCurrency, Zarvo.Modules").
// Assigning a record (a load does) makes sure it holds a coins item, mirrors that item's value
// into CoinsCountReactive and starts the bonus timer when the bonus is active. Items match by
// exact class where a class is named. Main thread only.

#include "meta/core/model/DataModel.h"
#include "meta/core/model/item/currency/CoinsCurrency.h"
#include "meta/core/model/user/UserModel.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Zarvo::Meta::Core::Model::User {

class User : public DataModel<UserModel> {
public:
    using ItemPtr = std::shared_ptr<::Model::Item::IItem>;

    bool SetPersistence(Zarvo::Storage::PersistenceRecord record) override;

    // The coins item's value; the item is added first when the record has none (after a
    // failed load).
    double CoinsCount();
    void SetCoinsCount(double value);
    const Rx::IReadOnlyReactiveProperty<double>& CoinsCountReactive() const { return m_coinsCountReactive; }

    template <class T>
    std::shared_ptr<T> GetItem() const {
        for (const ItemPtr& item : Data().Items()) {
            if (IsExactly<T>(item)) return std::static_pointer_cast<T>(item);
        }
        return nullptr;
    }
    ItemPtr GetItem(std::string_view itemId) const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetItems() const {
        std::vector<std::shared_ptr<T>> found;
        for (const ItemPtr& item : Data().Items()) {
            if (IsExactly<T>(item)) found.push_back(std::static_pointer_cast<T>(item));
        }
        return found;
    }
    // Adds the value to the item of the same id (any class), else appends the item; equips
    // the result when asked and it is equipable. Returns the item that holds the value.
    ItemPtr AddItem(ItemPtr addItem, bool autoEquip, bool autoUnequip);
    // Takes the value off the first item of exactly T with the same id; no lower bound.
    template <class T>
    void DecreaseItem(const ItemPtr& addItem) {
        if (!addItem) return;
        for (const ItemPtr& item : Data().Items()) {
            if (IsExactly<T>(item) && item->Id() == addItem->Id()) {
                item->SetValue(item->Value() - addItem->Value());
                return;
            }
        }
    }

    bool IsEquippedItem(const ItemPtr& item) const;
    ItemPtr GetEquippedItem(std::type_index type) const;
    void UnequipItem(const ItemPtr& item);
    void UnequipItem(std::string_view itemId);
    void EquipItem(std::string_view itemId, bool unequipSameType);
    void EquipItem(const ItemPtr& item, bool unequipSameType);

    // Counts an attempt on the current level index, starting at 1 on a new index.
    void IncAttemptsCount();

    // The level index of the stored record, read without loading a model or touching the
    // store: 0 when none is stored or it cannot be read, as a load then starts.
    static int StoredLevelIndex();

private:
    template <class T>
    static bool IsExactly(const ItemPtr& item) {
        if (!item) return false;
        const ::Model::Item::IItem& held = *item;
        return std::type_index(typeid(held)) == std::type_index(typeid(T));
    }
    std::shared_ptr<::Model::Item::Currency::CoinsCurrency> Coins();

    Rx::Subscription m_coinsSubscriber;
    const ::Model::Item::Currency::CoinsCurrency* m_mirroredCoins = nullptr;  // the item m_coinsSubscriber follows
    Rx::ReactiveProperty<double> m_coinsCountReactive{0.0};
};

}  // namespace Zarvo::Meta::Core::Model::User
