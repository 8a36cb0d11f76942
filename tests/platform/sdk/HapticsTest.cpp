// Haptics: every pulse is traced with whether the switch was on; only pulses asked for
// while it is on reach the device.
#include "platform/sdk/Haptics.h"

#include "platform/data/Trace.h"
#include "platform/reflect/ValueType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Trace;
using Sdk::HapticKind;
using Sdk::Haptics;

// Keeps the kinds that reach the device in order of arrival, apart from the trace, which also
// lists pulses that were not played.
class FakeDevice : public Sdk::HapticsBackend {
public:
    std::vector<HapticKind> m_pulses;
    void Pulse(HapticKind kind) override { m_pulses.push_back(kind); }
};

// Collects haptic trace events; restores the switch, the device and the listener after.
class HapticsRun : public ::testing::Test {
protected:
    HapticsRun() {
        // SetListener hands back the listener it replaces; it is kept so that the destructor can
        // put it back.
        m_previous = Trace::SetListener([this](const Trace::Json& e) {
            if (e.at("type") == "haptic") m_events.push_back(e);
        });
    }
    ~HapticsRun() override {
        // The listener set above captures this fixture, so it has to be replaced before the
        // fixture's members are gone.
        Trace::SetListener(std::move(m_previous));
        Haptics::SetActive(true);
        // The switch and the device are static and outlive a test. Without this reset the fake
        // device would still be set when the test without a device asserts that there is none.
        Haptics::SetBackend(nullptr);
    }

    std::vector<Trace::Json> m_events;
    Trace::Listener m_previous;
};

TEST_F(HapticsRun, TracesEveryPulseAndPlaysOnlyWhileOn) {
    auto device = std::make_shared<FakeDevice>();
    Haptics::SetBackend(device);
    struct Step {
        bool active;
        HapticKind kind;
    };
    const Step steps[] = {
        {true, HapticKind::Success}, {false, HapticKind::LightImpact}, {true, HapticKind::MediumImpact}};
    for (const Step& s : steps) {
        Haptics::SetActive(s.active);
        EXPECT_EQ(Haptics::IsActive(), s.active);
        Haptics::Play(s.kind);
    }
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[0].at("kind"), "Success");
    EXPECT_EQ(m_events[0].at("played"), true);
    EXPECT_EQ(m_events[1].at("kind"), "LightImpact");
    EXPECT_EQ(m_events[1].at("played"), false);
    EXPECT_EQ(m_events[2].at("kind"), "MediumImpact");
    // Two of the three traced pulses arrive; LightImpact, asked for while the switch was off, is
    // missing.
    EXPECT_EQ(device->m_pulses, (std::vector<HapticKind>{HapticKind::Success, HapticKind::MediumImpact}));
}

TEST_F(HapticsRun, WithNoDeviceAPulseIsStillTraced) {
    ASSERT_EQ(Haptics::Backend(), nullptr);
    Haptics::Play(HapticKind::HeavyImpact);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].at("kind"), "HeavyImpact");
    // "played" follows the switch and not delivery: it is true here although no device took the
    // pulse.
    EXPECT_EQ(m_events[0].at("played"), true);
}

// Content names kinds through the registered enum; the trace through HapticKindName.
TEST(HapticKind, TraceNamesMatchTheRegisteredNames) {
    const Reflect::EnumInfo& info = Reflect::EnumNames<HapticKind>::Info();
    // The fixed count keeps the loop from passing on an empty or shortened list; a change in the
    // number of kinds must be made here too.
    ASSERT_EQ(info.values.size(), 9u);
    for (const Reflect::EnumValue& v : info.values) {
        EXPECT_EQ(Sdk::HapticKindName(static_cast<HapticKind>(v.value)), v.name);
    }
}

}  // namespace
