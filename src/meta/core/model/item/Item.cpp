/*
 * Describes the item classes to the type registry and keeps an item's amount in step with its
 * reactive copy.
 */
#include "meta/core/model/item/Item.h"

#include "platform/reflect/TypeRegistry.h"

namespace Model::Item {

bool RegisterItems() {
    return Reflect::Register<IItem>("Model.Item.IItem").Assembly(Item::kStoredAssembly) &&
           Reflect::Register<Item>("Model.Item.Item")
               .Assembly(Item::kStoredAssembly)
               .Base<IItem>()
               .Field("Id", &Item::m_id)
               .OmitWhenEmpty()
               .Property("IsEquipable", &Item::IsEquipable)
               .Field("ReactiveValue", &Item::m_reactiveValue)
               .Property("Value", &Item::Value, &Item::SetValue);
}

namespace {

const bool registered = RegisterItems();

}  // namespace

void Item::SetValue(double value) {
    // Set before the reactive value, so a subscriber that reads Value() while being told already
    // sees the new amount.
    _value = value;
    m_reactiveValue.SetValue(value);
}

}  // namespace Model::Item
