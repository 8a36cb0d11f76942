#pragma once
// Config classes for the remote-config tests: one remote member of each kind, a subclass
// adding a second member under a key its base uses, and a config with no remote members.

#include "core/remote_configs/RemoteConfig.h"
#include "platform/engine/scene/ScriptableObject.h"

#include <string>
#include <vector>

namespace RemoteTesting {

enum class Pace { Calm = 0, Rush = 1 };

struct MultipliersItem {
    int level = 0;
    std::vector<int> multipliers;
};

class TestConfig : public Engine::ScriptableObject, public Zarvo::Core::RemoteConfigs::RemoteConfig {
public:
    bool m_flag = false;
    Pace m_pace = Pace::Calm;
    float m_interstitialTimeout = 30.0f;
    int m_showEachLevel = 3;
    std::vector<int> m_steps = {1};
    std::vector<MultipliersItem> m_items;
    std::string m_title = "title";
    int m_local = 7;  // a registered field, not remote
};

// Adds m_showTwice under "show_each_level", the key of its base's m_showEachLevel.
class TwinConfig : public TestConfig {
public:
    int m_showTwice = 3;
};

class PlainConfig : public Engine::ScriptableObject, public Zarvo::Core::RemoteConfigs::RemoteConfig {};

}  // namespace RemoteTesting
