/*
 * Registers the currency base and its two concrete classes under the names stored records carry.
 * One static initializer chains the three registrations, each base before the classes derived from
 * it, and a false result stops the rest.
 */
#include "meta/core/model/item/currency/AbstractCurrency.h"

#include "meta/core/model/item/currency/CoinsCurrency.h"
#include "meta/core/model/item/currency/CrystalsCurrency.h"
#include "platform/reflect/TypeRegistry.h"

namespace Model::Item::Currency {
namespace {

const bool registered =
    Reflect::Register<AbstractCurrency>("Model.Item.Currency.AbstractCurrency").Assembly(Item::kStoredAssembly).Base<Item>() &&
    Reflect::Register<CoinsCurrency>("Model.Item.Currency.CoinsCurrency")
        .Assembly(Item::kStoredAssembly)
        .Base<AbstractCurrency>() &&
    Reflect::Register<CrystalsCurrency>("Model.Item.Currency.CrystalsCurrency")
        .Assembly(Item::kStoredAssembly)
        .Base<AbstractCurrency>();

}  // namespace
}  // namespace Model::Item::Currency
