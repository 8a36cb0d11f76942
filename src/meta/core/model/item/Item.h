#pragma once
// The base of every item. Stored as "$type", "Id" (left out while empty), "IsEquipable"
// (written only), "ReactiveValue" and "Value" (read through SetValue). Main thread only.

#include "meta/core/model/item/IItem.h"

#include <string>

namespace Model::Item {

class Item : public IItem {
public:
    // The code module the stored class names of items carry: the one the records were first
    // written with.
    static constexpr const char* kStoredAssembly = "Zarvo.Modules";

    const Rx::IReadOnlyReactiveProperty<double>& ReactiveValue() const override { return m_reactiveValue; }
    const std::string& Id() const override { return m_id; }
    void SetId(std::string id) override { m_id = std::move(id); }
    double Value() const override { return _value; }
    // Stores the amount, then tells the reactive value's subscribers.
    void SetValue(double value) override;

private:
    friend bool RegisterItems();

    std::string m_id;
    double _value = 0.0;
    Rx::ReactiveProperty<double> m_reactiveValue{0.0};
};

}  // namespace Model::Item
