#pragma once
// A container bound as the composition root binds the command factories, children that
// record their start and complete at once or when the test says, and a record of a command's
// completions.

#include "core/commands/CustomMacroCommandsFactory.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/custom/ActionCommand.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CommandTestKit {

using namespace Zarvo::Core::Commands;
using custom::ActionCommand;

class Commands : public ::testing::Test {
protected:
    Commands() {
        m_container.BindFactory<ActionCommand::Factory>();
        m_container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
        m_container.BindFactory<SequenceCommand::Factory>();
        m_container.BindFactory<ParallelCommand::Factory>();
        m_container.Start();
    }

    std::shared_ptr<MacroCommand> Group(MacroCommandType type) {
        return m_container.Resolve<MacroCommandsFactory>()->Create(type);
    }

    // A group of `type` holding `children`, recorded, then executed.
    [[nodiscard]] std::shared_ptr<MacroCommand> Run(MacroCommandType type, const std::vector<std::shared_ptr<ICommand>>& children) {
        auto group = Group(type);
        for (const auto& child : children) group->Add(child);
        Record(*group);
        group->Execute();
        return group;
    }

    // Writes `name` to m_events when started; completes at once with `result`, or with none
    // when Finish(name, value) is called.
    std::shared_ptr<ActionCommand> Child(const std::string& name, std::optional<bool> result = true) {
        return m_container.Resolve<ActionCommand::Factory>()->Create([this, name, result](std::function<void(bool)> done) {
            m_events.push_back(name);
            if (result) {
                done(*result);
            } else {
                m_pending[name] = std::move(done);
            }
        });
    }
    void Finish(const std::string& name, bool result) { m_pending.at(name)(result); }

    // Writes "done true" or "done false" to m_events at each completion of `command`.
    void Record(ICommand& command) {
        m_records.push_back(command.Completed().Add([this](ICommand&, bool result) {
            m_events.push_back(result ? "done true" : "done false");
        }));
    }

    DI::Container m_container;
    Engine::LogCapture m_log;
    std::vector<std::string> m_events;
    std::map<std::string, std::function<void(bool)>> m_pending;
    std::vector<Rx::Subscription> m_records;
};

using Events = std::vector<std::string>;

}  // namespace CommandTestKit
