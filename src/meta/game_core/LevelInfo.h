#pragma once
// Base component of a level's root object: holds the configuration the level loader gives it.

#include "meta/game_core/LevelConfig.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"

#include <type_traits>

class LevelInfo : public Engine::Component {
public:
    virtual void Initialize(Engine::Handle<LevelConfig> config) { m_baseLevelConfig = config; }
    virtual void DeInitialize() { m_baseLevelConfig.Reset(); }
    virtual void Tick() {}

    // May be empty.
    const Engine::Handle<LevelConfig>& BaseLevelConfig() const { return m_baseLevelConfig; }

private:
    Engine::Handle<LevelConfig> m_baseLevelConfig;
};

// A level root with a typed configuration. (C++ cannot overload a class name with a
// template, hence the suffix.)
template <class T>
class LevelInfoOf : public LevelInfo {
    static_assert(std::is_base_of_v<::LevelConfig, T>, "T must be a LevelConfig");

public:
    void Initialize(Engine::Handle<::LevelConfig> config) override {
        LevelInfo::Initialize(config);
        m_levelConfig.Reset();
        if (!config) {
            return;
        }
        T* typed = dynamic_cast<T*>(config.Get());
        if (typed == nullptr) {
            Engine::Debug::LogError("LevelInfo: invalid cast of the level config \"{}\"", config->Name());
            return;
        }
        m_levelConfig = typed;
    }

    void DeInitialize() override {
        m_levelConfig.Reset();
        LevelInfo::DeInitialize();
    }

    // Empty when no config, or one of another type, was given.
    const Engine::Handle<T>& LevelConfig() const { return m_levelConfig; }

private:
    Engine::Handle<T> m_levelConfig;
};
