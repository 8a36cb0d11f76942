// A remote-config document whose text is the input, applied to the level order's config as
// the boot applies a fetched one.
#include "core/remote_configs/RemoteConfigDelivery.h"
#include "meta/game_core/LevelsConfig.h"
#include "platform/data/Debug.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetConsoleEnabled(false);
    auto levels = std::make_shared<Zarvo::Meta::GameCore::LevelsConfig>();
    auto delivery = Zarvo::Core::RemoteConfigs::RemoteConfigDelivery::Create({levels}, {}, {});
    delivery->Apply(std::string_view(reinterpret_cast<const char*>(data), size), "fetched");
    return 0;
}
