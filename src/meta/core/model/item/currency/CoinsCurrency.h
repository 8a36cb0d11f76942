#pragma once
// The framework's credited currency: id "Coins", 0 when made.

#include "meta/core/model/item/currency/AbstractCurrency.h"

namespace Model::Item::Currency {

class CoinsCurrency final : public AbstractCurrency {
public:
    CoinsCurrency() { SetId("Coins"); }
};

}  // namespace Model::Item::Currency
