/*
 * Forwards each static call to the preference store of the current runtime, looked up anew on
 * every call, so a store swapped in through SetPreferences is used from the next call on. A
 * runtime must exist first, because Runtime::Current() takes the back of the runtime stack
 * unchecked. Setters that find no store report the lost write through WarnDropped.
 */
#include "platform/engine/scene/PlayerPrefs.h"

#include "platform/data/Debug.h"
#include "platform/data/PreferenceStore.h"
#include "platform/engine/scene/Runtime.h"

namespace Engine {
namespace {

PreferenceStore* Store() { return Runtime::Current().GetPreferences(); }

void WarnDropped(std::string_view key) {
    // Lasts for the process, not for one runtime: once a key has been reported, later runtimes
    // without a store stay silent too.
    static bool warned = false;
    // A store that did not open has been told about by the runtime.
    if (warned || !Runtime::Current().PreferencesError().empty()) return;
    warned = true;
    Debug::LogWarning("No data folder: the preference '{}' and later ones are not saved", key);
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (auto* s = Store()) s->SetInt(key, value); else WarnDropped(key);
}
void PlayerPrefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    // An empty list has no first key to name and loses nothing, so it must not reach
    // begin()->first.
    if (auto* s = Store()) s->SetInts(values); else if (values.size() > 0) WarnDropped(values.begin()->first);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* s = Store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (auto* s = Store()) s->SetFloat(key, value); else WarnDropped(key);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* s = Store();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto* s = Store()) s->SetString(key, value); else WarnDropped(key);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
    auto* s = Store();
    // Just one arm runs, so the default is moved from only when the store takes it.
    return s ? s->GetString(key, std::move(defaultValue)) : defaultValue;
}
bool PlayerPrefs::HasKey(std::string_view key) {
    auto* s = Store();
    return s != nullptr && s->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    // No warning here: without a store there is nothing to delete.
    if (auto* s = Store()) s->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    if (auto* s = Store()) s->DeleteAll();
}
void PlayerPrefs::Save() {
    if (auto* s = Store()) s->Flush();
}
std::string PlayerPrefs::UnsavedReason() {
    // A store set after a failed open answers for itself, and the old open error is no longer
    // reported.
    if (auto* s = Store()) return s->UnsavedReason();
    return Runtime::Current().PreferencesError();
}

}  // namespace Engine
