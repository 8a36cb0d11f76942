/*
 * Moves a model's record between memory and the preference store as JSON text. Load creates a
 * fresh record of the model's record class, parses the text into it and only then hands it to the
 * model, so a failed parse leaves the model's present record in place. Save serializes whatever
 * record the model gives at that moment. Both find the class to read or write through the type
 * that travels with the record.
 */
#include "storage/Storage.h"

#include "platform/data/BoundedRead.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/json/Serializer.h"

#include <fmt/format.h>

namespace Zarvo::Storage {
namespace {

// The most a record's text may hold; the user's, the largest, takes about a kilobyte.
constexpr Engine::FileLimit kRecordLimit{std::size_t{1} << 20, "a stored record"};

// Built on the first call, so it does not depend on the order of static initialization; later
// calls share it.
const Json::Serializer& Serializer() {
    static const Json::Serializer serializer{Json::Settings{}};  // indented, automatic type names
    return serializer;
}

// typeid on the reference gives the object's own class, not IPersistence; a class that is not
// registered falls back to its C++ name.
std::string ClassName(const IPersistence& persistence) {
    const Reflect::TypeInfo* type = Reflect::Registry::Get().Find(typeid(persistence));
    return type != nullptr ? type->name : Reflect::CppName(typeid(persistence));
}

}  // namespace

namespace IPersistenceExtensions {

std::string GetDefaultSaveKey(const IPersistence& persistence) { return ClassName(persistence); }

}  // namespace IPersistenceExtensions

std::string Storage::DamagedKey(std::string_view keyName) { return std::string(keyName) + ".damaged"; }

Rx::Observable<bool> Storage::HasProperty(const std::string& propertyName) {
    // A missing key reads as the default "", so an absent key and an empty stored text both give
    // false.
    return Rx::Observable<bool>::Return(!Engine::PlayerPrefs::GetString(propertyName, "").empty());
}

Rx::Observable<bool> Storage::Load(IPersistence& loadingObject, const std::string& keyName) {
    const std::string text = Engine::PlayerPrefs::GetString(keyName, "");
    const PersistenceRecord current = loadingObject.Persistence();
    std::string error;
    // A key holding nothing (no store opened, so the default record just saved was dropped)
    // gives a fresh record, as the stored default would.
    PersistenceRecord fresh{nullptr, current.type};
    if (current.type == nullptr) {
        error = "the model's record class is not registered";
    } else if (text.size() > kRecordLimit.bytes) {
        // The limit is 1 << 20 = 1,048,576 bytes: a text of exactly that length passes, and one
        // byte more stops here before a record is created or parsed.
        error = Engine::LimitProblem(kRecordLimit);
    } else if (fresh.object = current.type->createRecord ? current.type->createRecord() : nullptr; !fresh.object) {
        error = fmt::format("a {} cannot be made", current.type->name);
    } else if (text.empty() || Serializer().FromJson(text, fresh.object.get(), *current.type, error)) {
        // An empty text short-circuits the parser and arrives here with the record just as it was
        // created.
        if (loadingObject.SetPersistence(fresh)) return Rx::Observable<bool>::Return(true);
        error = fmt::format("the model does not take a {}", current.type->name);
    }
    const std::string where = current.type != nullptr ? current.type->name : std::string("?");
    Engine::Debug::LogError("Error on load {0} by key '{1}': {2}\r\n{3}", ClassName(loadingObject), keyName, error,
                            fmt::format("   at Zarvo.Storage.Storage.Load({})", where));
    // Kept aside, since the model's owners save its default record over the key.
    if (!text.empty()) {
        // The copy is the text as first read, whichever of the checks above failed.
        Engine::PlayerPrefs::SetString(DamagedKey(keyName), text);
        Engine::Debug::LogWarning("The unreadable text of '{}' is kept under '{}'", keyName, DamagedKey(keyName));
    }
    return Rx::Observable<bool>::Return(false);
}

void Storage::Save(IPersistence& savingObject, const std::string& keyName) {
    const PersistenceRecord record = savingObject.Persistence();
    // Both parts are needed below, where the untyped object is read through its type.
    if (record.type == nullptr || record.object == nullptr) {
        Engine::Debug::LogError("Cannot save {} by key '{}': its record class is not registered", ClassName(savingObject),
                                keyName);
        return;
    }
    Engine::PlayerPrefs::SetString(keyName, Serializer().ToJson(record.object.get(), *record.type));
}

}  // namespace Zarvo::Storage
