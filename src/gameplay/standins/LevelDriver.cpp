/*
 * Control runs from the level end event to ReplaceLevel, which destroys the current level and adds
 * a frame hook, and from there to CreateLevel. That method picks a template from the user's level
 * index, copies it, injects the copy and moves it under this object. The index is read at
 * creation, so a change made while the hook is pending still counts.
 */
#include "gameplay/standins/LevelDriver.h"

#include "meta/core/model/user/User.h"
#include "platform/di/Container.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/data/Debug.h"
#include "platform/engine/data/Trace.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<LevelDriver>("LevelDriver")
                            .Field("m_levels", &LevelDriver::m_levels)
                            .Inject("m_container", &LevelDriver::m_container)
                            .Inject("m_user", &LevelDriver::m_user, {}, true)
                            .Inject("m_gameState", &LevelDriver::m_gameState, {}, true);

}  // namespace

void LevelDriver::Awake() { instance = this; }

void LevelDriver::Start() {
    if (m_gameState) m_levelEndSubscription = m_gameState->OnLevelEndEvent().Add([this](bool) { ReplaceLevel(); });
    // An empty m_level alone is not enough: it is also empty while a replacement is pending, and
    // creating here as well would give two levels.
    if (!m_level && m_created == 0) CreateLevel();
}

void LevelDriver::OnDestroy() {
    // Another driver may have taken over instance in its Awake; this one must not clear it then.
    if (instance.Get() == this) instance.Reset();
}

void LevelDriver::ReplaceLevel() {
    if (Engine::GameObject* level = m_level.Get()) {
        Engine::Trace::Write("level_destroyed", {{"template", level->Name()}});
        Engine::Destroy(level);
    }
    m_level.Reset();
    m_createHook = Engine::Runtime::Current().AddHook(Engine::FrameStep::AfterInput, [this] {
        // Makes the hook run once; left in place, it would create another level every frame.
        m_createHook.Reset();
        CreateLevel();
    });
}

void LevelDriver::CreateLevel() {
    const int levelIndex = m_user ? m_user->Data().CurrentLevelIndex.Value() : 0;
    if (m_levels.empty()) {
        Engine::Debug::LogError("LevelDriver on \"{}\": m_levels lists no level template", GetGameObject().Path());
        return;
    }
    const int count = static_cast<int>(m_levels.size());
    // The second modulo brings negative indexes into range: with three templates, index 7 gives 1,
    // and index -1 gives (-1 + 3) % 3 = 2.
    const int templateIndex = ((levelIndex % count) + count) % count;
    const Engine::GameObject* source = m_levels[static_cast<std::size_t>(templateIndex)].Get();
    if (source == nullptr) {
        Engine::Debug::LogError("LevelDriver on \"{}\": m_levels[{}] is empty", GetGameObject().Path(), templateIndex);
        return;
    }
    if (!m_container) {
        Engine::Debug::LogError("LevelDriver on \"{}\": no container was injected", GetGameObject().Path());
        return;
    }
    // Copied where nothing wakes, injected, then woken under the level root.
    Engine::GameObject* holder = Engine::GameObject::Create("Level holder", &GetTransform());
    // Must precede the copy, or the level's components would wake before their services are
    // injected.
    holder->SetActive(false);
    Engine::GameObject* level = Engine::Instantiate(*source, &holder->GetTransform());
    if (level != nullptr) {
        m_container->InjectGameObject(*level);
        m_level = level;
        ++m_created;
        Engine::Trace::Write("level_created",
                             {{"template", level->Name()}, {"templateIndex", templateIndex}, {"levelIndex", levelIndex}});
        // Leaving the inactive holder can wake the level, so the injection, m_level and the trace
        // record are all done first.
        level->SetParent(&GetGameObject(), false);
    }
    // Also reached when the copy failed, so no holder stays behind. A level that was made has
    // already moved out and is not destroyed with it.
    Engine::Destroy(holder);
}
