#pragma once
// A second currency; made with an empty id.

#include "meta/core/model/item/currency/AbstractCurrency.h"

namespace Model::Item::Currency {

class CrystalsCurrency final : public AbstractCurrency {};

}  // namespace Model::Item::Currency
