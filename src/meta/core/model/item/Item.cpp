/*
 * Registers the item classes under their stored names and keeps an item's plain amount equal to
 * its reactive copy. Registration runs during static initialization, through a function that Item
 * befriends so that it can name private members.
 */
#include "meta/core/model/item/Item.h"

#include "meta/core/model/item/currency/CoinsCurrency.h"
#include "meta/core/model/item/currency/CrystalsCurrency.h"
#include "platform/reflect/TypeRegistry.h"

namespace Model::Item {

// The stored class names carry the assembly the records were first written with.
bool RegisterItems() {
    using namespace Currency;
    constexpr const char* kAssembly = "Zarvo.Modules";
    // The && chain fixes the order: IItem, Item, AbstractCurrency, then the two currencies, so
    // each Base call names a class that is already registered.
    return Reflect::Register<IItem>("Model.Item.IItem").Assembly(kAssembly) &&
           Reflect::Register<Item>("Model.Item.Item")
               .Assembly(kAssembly)
               .Base<IItem>()
               .Field("Id", &Item::m_id)
               .OmitWhenEmpty()
               .Property("IsEquipable", &Item::IsEquipable)
               .Field("ReactiveValue", &Item::m_reactiveValue)
               .Property("Value", &Item::Value, &Item::SetValue) &&
           Reflect::Register<AbstractCurrency>("Model.Item.Currency.AbstractCurrency").Assembly(kAssembly).Base<Item>() &&
           Reflect::Register<CoinsCurrency>("Model.Item.Currency.CoinsCurrency")
               .Assembly(kAssembly)
               .Base<AbstractCurrency>() &&
           Reflect::Register<CrystalsCurrency>("Model.Item.Currency.CrystalsCurrency")
               .Assembly(kAssembly)
               .Base<AbstractCurrency>();
}

namespace {

const bool registered = RegisterItems();

}  // namespace

void Item::SetValue(double value) {
    // Set before the reactive value, so a subscriber that calls Value() while being notified reads
    // the new amount.
    _value = value;
    m_reactiveValue.SetValue(value);
}

}  // namespace Model::Item
