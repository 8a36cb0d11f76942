#pragma once
// An inventory entry of the user: an id and an amount, the amount also as a reactive value.

#include "platform/rx/ReactiveProperty.h"

#include <string>

namespace Model::Item {

class IItem {
public:
    virtual ~IItem() = default;

    virtual const Rx::IReadOnlyReactiveProperty<double>& ReactiveValue() const = 0;
    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual double Value() const = 0;
    virtual void SetValue(double value) = 0;
    virtual bool IsEquipable() const = 0;
};

}  // namespace Model::Item
