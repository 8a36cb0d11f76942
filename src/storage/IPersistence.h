#pragma once
// What the storage keeps: an object holding one record, stored under its own class's full
// name. Main thread only.

#include "platform/reflect/TypeRegistry.h"

#include <memory>
#include <string>

namespace Zarvo::Storage {

// A record and its registered class.
struct PersistenceRecord {
    std::shared_ptr<void> object;
    const Reflect::TypeInfo* type = nullptr;
};

class IPersistence {
public:
    virtual ~IPersistence() = default;

    // True after a load that had to store the record first.
    virtual bool JustCreate() const = 0;
    virtual void SetJustCreate(bool justCreate) = 0;
    virtual PersistenceRecord Persistence() const = 0;
    // Takes `record` as the record; false, logged, when it is of another class.
    virtual bool SetPersistence(PersistenceRecord record) = 0;
    // True once a load has run, whether the stored text read or not: until then the record
    // is the default one, and saving it would write over what is stored.
    virtual bool LoadRan() const = 0;
    virtual void SetLoadRan() = 0;
};

namespace IPersistenceExtensions {

// The registered full name of the object's class (the model's, not its record's), e.g.
// "Zarvo.Meta.Core.Model.User.User": the key every model is stored under.
std::string GetDefaultSaveKey(const IPersistence& persistence);

}  // namespace IPersistenceExtensions
}  // namespace Zarvo::Storage
