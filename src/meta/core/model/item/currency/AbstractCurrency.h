#pragma once
// An item that is spent and earned, never equipped.

#include "meta/core/model/item/Item.h"

namespace Model::Item::Currency {

class AbstractCurrency : public Item {
public:
    bool IsEquipable() const override { return false; }
};

}  // namespace Model::Item::Currency
