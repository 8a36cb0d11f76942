// The command factories as the composition root binds them.
#include "core/commands/CommandTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace CommandTestKit;

using MacroCommandsFactoryTest = Commands;

// Uses the bindings made by the Commands fixture, so it checks the wiring as well as the classes.
TEST_F(MacroCommandsFactoryTest, EachTypeGivesAFreshGroupOfItsClassAndOtherValuesNull) {
    auto factory = m_container.Resolve<MacroCommandsFactory>();
    ASSERT_NE(factory, nullptr);
    auto sequence = factory->Create(MacroCommandType::Sequence);
    auto parallel = factory->Create(MacroCommandType::Parallel);
    EXPECT_NE(std::dynamic_pointer_cast<SequenceCommand>(sequence), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ParallelCommand>(parallel), nullptr);
    // The first group is still held here, so a new one cannot reuse its address and differ only by
    // luck.
    EXPECT_NE(factory->Create(MacroCommandType::Sequence), sequence);
    EXPECT_NE(factory->Create(MacroCommandType::Parallel), parallel);
    // A value naming neither type gives null quietly; the check at the end finds no error in the
    // log.
    EXPECT_EQ(factory->Create(static_cast<MacroCommandType>(2)), nullptr);
    EXPECT_EQ(factory->Create(static_cast<MacroCommandType>(-1)), nullptr);

    auto sequences = m_container.Resolve<SequenceCommand::Factory>();
    auto parallels = m_container.Resolve<ParallelCommand::Factory>();
    auto actions = m_container.Resolve<ActionCommand::Factory>();
    EXPECT_NE(sequences->Create(), sequences->Create());
    EXPECT_NE(parallels->Create(), parallels->Create());
    // A missing action is accepted at creation; what Execute then does is checked in
    // ActionCommandTest.
    EXPECT_NE(actions->Create(nullptr), actions->Create(nullptr));
    EXPECT_EQ(m_log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
