#pragma once
// Base of configuration assets whose members can be replaced at run time by values that
// arrive as text under a remote key. A member is remote when the class registers its field
// with a remote kind (RemoteField.h), which names the key. A config class derives from
// Engine::ScriptableObject and from RemoteConfig and registers both as bases, so the
// container binds every config as a RemoteConfig too (ConfigsInstaller binds each config
// under its interfaces) and a deliverer finds them all with ResolveAll<RemoteConfig>().
// Main thread; apply values before the systems that read the config start using it.

#include <string>

namespace Zarvo::Core::RemoteConfigs {

// What one remote value did to a config.
struct SetJsonResult {
    int membersSet = 0;   // members under the key whose text parsed, now holding the value
    std::string refusal;  // why the first member under the key that did not take the text refused it
    std::string failure;  // a malformed int list; the members after it were left untried
    bool Failed() const { return !failure.empty(); }
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    // Every remote member under the key `fieldName` (exact), in member order, takes `value`
    // when it parses by the member's kind; one that does not parse keeps its value.
    SetJsonResult SetJsonToConfig(const std::string& fieldName, const std::string& value);
    // A listing for people, not a JSON document: "key - json \n" per remote member. Empty,
    // with an error in the log, when two members share a key.
    std::string GetConfigJson() const;

protected:
    RemoteConfig() = default;
};

}  // namespace Zarvo::Core::RemoteConfigs
