#pragma once
// What the level scene shows, written to the trace at the end of each frame in which it
// changed: the HUD objects, the progress bar, and per chapter the sand fills, the stick, the
// fake sand, the pictures and the effects. Each object's event is written the first time it
// is seen and then only when its fields differ from the last written, so an object has at
// most one event of a type per frame. Floats are rounded to 0.01. The events are listed in
// docs/TRACE.md. Does nothing while the trace is inactive. Main thread only.

#include "platform/data/Trace.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
}  // namespace Engine

class CustomUIManager;
class DrawTexture;
class Player;

class LevelTrace {
public:
    // Samples at the end of every frame of the current runtime while this lives.
    void Attach();

    // Copies made during play (a praise word, a burst of confetti): reported until they go,
    // with a last event once they are gone.
    void FollowHud(Engine::GameObject& copy, std::string role);
    void FollowEffect(Engine::ParticleSystem& copy, std::string role);

    // True when `fields` differ from `last`, which then holds them: the event is due.
    static bool Changed(Engine::Trace::Json& last, const Engine::Trace::Json& fields);

    // Rounds to 0.01, the trace's precision for every float.
    static double Round(float value);
    static Engine::Trace::Json Round(const Engine::Vector3& value);

private:
    struct Followed {
        Engine::Handle<Engine::GameObject> object;
        std::string path;  // kept for the last event, written once the object is gone
        std::string role;
        bool effect = false;
    };
    using Key = std::pair<std::string_view, std::uint64_t>;  // event type, object id

    void Sample();
    void SampleHud(const CustomUIManager& hud);
    void SamplePlayer(const Player& player);
    void SampleFollowed();

    void Shown(std::string_view type, const Engine::GameObject* object, std::string_view role);
    void Texture(const DrawTexture* texture);
    void Effect(const Engine::ParticleSystem* effect, std::string_view role);
    // Writes the event unless the last one of this type for `source` (the object or one of its
    // components) had the same fields; "object" is added as the object's path.
    void Report(std::string_view type, const Engine::Object& source, const Engine::GameObject& object,
                Engine::Trace::Json fields);

    struct Last {
        Engine::Trace::Json fields;
        bool seen = false;  // in the current sample
    };
    std::map<Key, Last> m_last;
    std::vector<Followed> m_followed;
    Engine::FrameHook m_hook;
};
