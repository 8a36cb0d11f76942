#pragma once
// IStorage on the preference store: one string value per record, indented JSON with "$type"
// where a value's class differs from its member's and nulls left out. A record that cannot
// be read is logged as
//   Error on load {0} by key '{1}': {2}\r\n{3}
// ({0} the model's class, {1} the key, {2} the reader's message naming the member, {3} where
// it failed: "   at Zarvo.Storage.Storage.Load(<record class>)"), and its text is copied to
// "<key>.damaged" before anything can save over it. A key that holds nothing reads as a fresh
// record. Main thread only; no state.

#include "storage/IStorage.h"

#include <string>
#include <string_view>

namespace Zarvo::Storage {

class Storage final : public IStorage {
public:
    // Where the unreadable text of `keyName` is kept.
    static std::string DamagedKey(std::string_view keyName);

    Rx::Observable<bool> HasProperty(const std::string& propertyName) override;
    Rx::Observable<bool> Load(IPersistence& loadingObject, const std::string& keyName) override;
    void Save(IPersistence& savingObject, const std::string& keyName) override;
};

}  // namespace Zarvo::Storage
