// The game core's installer and data: one hub behind every interface, the data model bound for
// the boot's load, and its stored form.
#include "meta/game_core/Installer.h"

#include "meta/game_core/DataModel.h"
#include "meta/game_core/StateManagerProxy.h"
#include "platform/engine/scene/Runtime.h"
#include "storage/DataModelFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Zarvo::Meta::GameCore::DataModel;

// Two paths are checked over a runtime with its own temporary data folder. One runs the installer
// on a container and compares what each binding resolves to; the other writes a stored value under
// this key, loads it through the data model, saves it and loads it again through a second set of
// models. The runtime has to exist before the preferences or the models are touched, so the
// fixture creates it.
const char* const kKey = "Zarvo.Meta.GameCore.DataModel";

class GameCoreInstallerTest : public testing::Test {
protected:
    GameCoreInstallerTest() {
        Engine::RuntimeOptions options;
        options.dataDir = m_data.Path();
        m_runtime = std::make_unique<Engine::Runtime>(options);
    }

    StorageTesting::TempDataDir m_data;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

TEST_F(GameCoreInstallerTest, BindsOneHubUnderEveryInterfaceAndTheDataAsItselfAndAsADataModel) {
    auto models = StorageTesting::DataModels::With<>();
    DI::Container& container = models->Container();
    auto installer = std::make_unique<Zarvo::Meta::GameCore::Installer>();
    installer->InstallBindings(container);

    auto proxy = container.Resolve<StateManagerProxy>();
    ASSERT_NE(proxy, nullptr);
    // Each interface is a separate base of the hub and may sit at its own address, so the hub is
    // cast to that interface before the pointers are compared.
    EXPECT_EQ(container.Resolve<IGameState>().get(), static_cast<IGameState*>(proxy.get()));
    EXPECT_EQ(container.Resolve<ILevelResult>().get(), static_cast<ILevelResult*>(proxy.get()));
    EXPECT_EQ(container.Resolve<ILevelExit>().get(), static_cast<ILevelExit*>(proxy.get()));
    EXPECT_EQ(container.Resolve<IStateComplete>().get(), static_cast<IStateComplete*>(proxy.get()));
    EXPECT_EQ(container.Resolve<ILevelPreLoader>().get(), static_cast<ILevelPreLoader*>(proxy.get()));

    auto data = container.Resolve<DataModel>();
    ASSERT_NE(data, nullptr);
    bool bound = false;
    // Other models may be bound under the same base, so the loop looks for this very instance
    // among them instead of expecting a single result.
    for (const auto& model : container.ResolveAll<Zarvo::Meta::Core::Model::DataModel<>>()) {
        bound = bound || model.get() == data.get();
    }
    EXPECT_TRUE(bound) << "bound as a data model, so the boot loads it";
    EXPECT_NE(data->_saveDataCommandFactory, nullptr) << "injected when the container starts";
}

TEST_F(GameCoreInstallerTest, TheStoredFormRoundTripsAndTheResultIsNotStored) {
    // Written before the model loads, so Load finds a stored value and the model does not count as
    // just created.
    Engine::PlayerPrefs::SetString(kKey, R"({"AttemptsCount": 4})");
    auto models = StorageTesting::DataModels::With<DataModel>();
    auto data = models->Container().Resolve<DataModel>();
    data->Load();
    EXPECT_FALSE(data->JustCreate());
    EXPECT_EQ(data->Data().AttemptsCount, 4);
    ASSERT_NE(data->Result, nullptr);
    // The stored text has no result in it, yet the model holds one with every number at 0.
    EXPECT_EQ(data->Result->ToString(),
              "[ResultScreenModule.ShowArgs MinAccuracy=0 MaxAccuracy=0 CurrentAccuracy=0 AllStarsCount=0 StarsCount=0 "
              "SoftMoneyProfit=0 CompletedLevelIndex=0 LeaderboardPosition=0 TargetParameterValue=0]");

    data->Data().AttemptsCount = 5;
    // A value other than the default, so a result that slipped into the stored form could not go
    // unnoticed.
    data->Result->SoftMoneyProfit = 30;
    data->Save();
    // The whole object is compared, so an additional key would fail the test as surely as a wrong
    // count.
    EXPECT_EQ(nlohmann::json::parse(Engine::PlayerPrefs::GetString(kKey, "")), (nlohmann::json{{"AttemptsCount", 5}}));

    // A second container makes a new model, so the 5 it reports can only have come from storage.
    auto again = StorageTesting::DataModels::With<DataModel>();
    auto reloaded = again->Container().Resolve<DataModel>();
    reloaded->Load();
    EXPECT_EQ(reloaded->Data().AttemptsCount, 5);
}

}  // namespace
