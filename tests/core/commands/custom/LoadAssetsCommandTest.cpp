// The command around the asset provider's preload run.
#include "core/commands/custom/LoadAssetsCommand.h"

#include "shell/ShellAssets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ShellAssets;
using Zarvo::Core::Commands::ICommand;
using Zarvo::Core::Commands::custom::LoadAssetsCommand;

class LoadAssetsCommandTest : public ShellAssetsTest {
protected:
    // Adds the one binding that Run needs to the container of the base fixture.
    void Bind(DI::Container& container) override { container.BindFactory<LoadAssetsCommand::Factory>(); }

    // Runs a new command, recording its results.
    std::shared_ptr<LoadAssetsCommand> Run() {
        auto command = m_container.Resolve<LoadAssetsCommand::Factory>()->Create();
        // Subscribes before Execute, so a result given during that call would be recorded too.
        m_records.push_back(command->Completed().Add([this](ICommand&, bool result) { m_results.push_back(result); }));
        command->Execute();
        return command;
    }

    std::vector<bool> m_results;
    std::vector<Rx::Subscription> m_records;
};

TEST_F(LoadAssetsCommandTest, CompletesOnceWithTrueWhenThePreloadFinishes) {
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    // The "Preload" label puts this prefab into the run that the command waits for.
    Catalogue({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json", {"Preload"}}});
    auto command = Run();
    // Execute only starts the loading; the result comes from the frames run below.
    EXPECT_FALSE(command->IsCompleted());
    ASSERT_TRUE(RunUntil([&] { return command->IsCompleted(); }));
    EXPECT_TRUE(m_loader->IsLoaded(Guid(1)));

    // Its handler is gone: a later run of the provider does not complete it again.
    Provider()->LoadAssets();
    int later = 0;
    auto subscription = Provider()->LoadCompleted().Add([&] { ++later; });
    // Waits until the provider's second run has really ended; checked earlier, the single result
    // would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return later > 0; }));
    EXPECT_EQ(m_results, std::vector<bool>{true});
}

TEST_F(LoadAssetsCommandTest, AFailedPreloadNeverCompletesIt) {
    // No file is written for this entry, so its load has to fail.
    Catalogue({{Guid(1), "Missing", "prefab", "prefabs/Missing.json", {"Preload"}}}, true);
    auto command = Run();
    ASSERT_TRUE(RunUntil([&] { return m_log.Contains(Engine::LogLevel::Error, "Preload failed: "); }));
    // Five more frames after the failure line give a late completion the chance to show itself.
    m_runtime.RunFrames(5);
    EXPECT_FALSE(command->IsCompleted());
    EXPECT_TRUE(m_results.empty());
}

}  // namespace
