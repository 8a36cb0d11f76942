/*
 * Holds the haptics switch and the current backend in one process-wide state. Play traces each
 * request first, then passes it to the backend if the switch is on and a backend is set.
 */
#include "platform/sdk/Haptics.h"

#include "platform/data/Trace.h"
#include "platform/reflect/ValueType.h"

#include <string>
#include <utility>

namespace Sdk {
namespace {

struct HapticsState {
    bool active = true;
    std::shared_ptr<HapticsBackend> backend;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
HapticsState& State() {
    static HapticsState state;
    return state;
}

// Content names kinds (a button's pulse, say) by these names.
const bool registered = Reflect::RegisterEnum<HapticKind>(
    "HapticKind", {{"Selection", 0}, {"Success", 1}, {"Warning", 2}, {"Failure", 3}, {"LightImpact", 4},
                   {"MediumImpact", 5}, {"HeavyImpact", 6}, {"RigidImpact", 7}, {"SoftImpact", 8}});

}  // namespace

// The names are the same as those registered above, so the trace and the content agree; a new kind
// has to be added in both places. A value outside the enum gives "Unknown".
std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return "Selection";
        case HapticKind::Success: return "Success";
        case HapticKind::Warning: return "Warning";
        case HapticKind::Failure: return "Failure";
        case HapticKind::LightImpact: return "LightImpact";
        case HapticKind::MediumImpact: return "MediumImpact";
        case HapticKind::HeavyImpact: return "HeavyImpact";
        case HapticKind::RigidImpact: return "RigidImpact";
        case HapticKind::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

void Haptics::Play(HapticKind kind) {
    HapticsState& s = State();
    Engine::Trace::Write("haptic", {{"kind", std::string(HapticKindName(kind))}, {"played", s.active}});
    if (s.active && s.backend) s.backend->Pulse(kind);
}

void Haptics::SetActive(bool active) { State().active = active; }

bool Haptics::IsActive() { return State().active; }

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) { State().backend = std::move(backend); }

// The pointer does not keep the backend alive: a later SetBackend may destroy it.
HapticsBackend* Haptics::Backend() { return State().backend.get(); }

}  // namespace Sdk
