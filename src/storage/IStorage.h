#pragma once
// Keeps records as JSON text in the preference store. Main thread only; each observable
// delivers its one value inside the call that subscribes to it.

#include "platform/rx/Observable.h"
#include "storage/IPersistence.h"

#include <string>

namespace Zarvo::Storage {

class IStorage {
public:
    virtual ~IStorage() = default;

    // Whether a non-empty text is stored under `propertyName`.
    virtual Rx::Observable<bool> HasProperty(const std::string& propertyName) = 0;
    // Reads the text under `keyName` into a fresh record of the model's record class and
    // hands it to the model; false, with the error logged, when it cannot be read.
    virtual Rx::Observable<bool> Load(IPersistence& loadingObject, const std::string& keyName) = 0;
    // Writes the model's record under `keyName` in one commit.
    virtual void Save(IPersistence& savingObject, const std::string& keyName) = 0;
};

}  // namespace Zarvo::Storage
