#pragma once
// Haptic pulses with one global on/off switch (the player's setting). Every pulse asked for
// is written to the trace as "haptic" {"kind", "played": whether the switch was on}; only
// pulses asked for while the switch is on reach the backend. Main thread only.
//
// The backend is the device: the window frontend sets one that rumbles; with none set
// (headless runs, tests without one) a pulse is only traced.

#include <memory>
#include <string_view>

namespace Sdk {

// The presets of a typical mobile haptics package.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

std::string_view HapticKindName(HapticKind kind);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Pulse(HapticKind kind) = 0;
};

class Haptics {
public:
    static void Play(HapticKind kind);
    // On by default.
    static void SetActive(bool active);
    static bool IsActive();
    // Null: no device.
    static void SetBackend(std::shared_ptr<HapticsBackend> backend);
    static HapticsBackend* Backend();
};

}  // namespace Sdk
