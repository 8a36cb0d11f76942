#pragma once
// The game from a run's options up to its boot scene, for whatever drives the frames (a
// window or the headless loop), which stay with the caller:
//
//   construction  the runtime (fixed or measured frame time, the player data folder, the
//                 device language) with its main-thread dispatcher, which brings the web
//                 client's answers to it, the content catalogue with a level file added to it,
//                 the asset loader (keeping kAssetCacheBytes of released assets), the ad
//                 script read (its scripted agent given to the root), the composition root
//                 installed with the collector clients the settings name (an earlier run's
//                 crash reports handed to the "crash" one), the level file loaded once to
//                 check it, the geo lookup pointed at its settings (or the reply file)
//   Boot          remote values before any module reads its configs (a level list only
//                 when it can be played), the level order made the level file alone, then the
//                 boot scene (or the scene asked for) queued to load at the end of the first frame;
//                 with skipSplash its LoadingController is told, before it starts, to go
//                 straight to loading
//
// A failure is reported as text (`Error()`) or in the log, never thrown; after one the object
// is only to be destroyed. Main thread only; the runtime, the loader and the root live as long as this object.

#include "platform/assets/AddressableLoader.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/rx_frame/MainThreadDispatcher.h"
#include "platform/sdk/CollectorSettings.h"
#include "shell/CompositionRoot.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zarvo::Core::RemoteConfigs {
class RemoteConfigDelivery;
}

namespace Zarvo::Shell {

struct GameStartupOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;   // empty: $XDG_DATA_HOME/sandart, or ~/.local/share/sandart
    double fixedFrameDelta = 0.0;    // 0: frame times measured (a window)
    std::uint32_t seed = 0;
    std::filesystem::path levelFile;         // played as the whole level order; empty: the game's own
    std::filesystem::path remoteConfigFile;  // remote values applied at boot instead of a fetch
    std::string scene;                       // loaded instead of the boot scene; empty: the boot
    Sdk::CollectorOptions collectors;        // over the data folder's collector settings
    std::optional<Engine::DateTime> now;     // the wall clock's start (RuntimeOptions::wallClockStart)
    std::filesystem::path adScriptFile;      // the ads play as this ad script says; empty: the simulator
    bool offline = false;                    // the network reads as not reachable
    std::filesystem::path geoReplyFile;      // the geo lookup's reply, applied instead of a request
    bool skipSplash = false;                 // the boot plays no splash and no loading screen
};

class GameStartup {
public:
    // Released assets the loader keeps: the shipped level order's levels all fit (about
    // 4.5 MB as the loader counts them), so a long run reads each of them once.
    static constexpr std::size_t kAssetCacheBytes = std::size_t{6} << 20;

    explicit GameStartup(const GameStartupOptions& options);
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    // Empty while nothing failed.
    const std::string& Error() const { return m_error; }

    // Once, after construction succeeded. False when the level file has no level order to go
    // in (Error() says so) or the first scene does not load (the log has said why).
    bool Boot();

    // The levels of the level order; none when the game has none.
    std::optional<std::size_t> LevelCount() const;
    // Why the level order cannot give the level of the stored level index (no level order, or
    // GameCoreConfig::LevelOrderProblem); empty when it can. A remote level list is checked so.
    std::string LevelOrderProblem() const;
    // The boot has shown the main module and taken its loading screen down; a run of one
    // scene has no boot to wait for.
    bool IsBooted() const;
    // Why the boot cannot go on (CompositionRoot::BootFailure); empty while it can. A run that
    // waits for the boot stops on it.
    std::string BootFailure() const;

    Engine::Runtime& Runtime() { return m_runtime; }
    CompositionRoot& Root() { return *m_root; }
    // Null when the content has no catalogue.
    Assets::AddressableLoader* Loader() { return m_loader.get(); }

    // Where player data lives unless a run names a folder.
    static std::filesystem::path DefaultDataDir();
    // What the boot needs of an assets folder, for the content check: the LoaderConfigs asset
    // in resources/ (of that type), and a LoadingController in the scene of build index 0.
    // A file that can't be parsed, or a build list without scenes, is left to the content
    // check's other passes. Empty when all is there; no runtime needed.
    static std::vector<std::string> CheckBootContent(const std::filesystem::path& assetsDir);

private:
    GameStartupOptions m_options;
    Engine::Runtime m_runtime;
    // Made with the runtime and gone after the root, whose web client posts to it.
    Rx::MainThreadDispatcher m_dispatcher;
    std::unique_ptr<Assets::AddressableLoader> m_loader;
    std::unique_ptr<CompositionRoot> m_root;
    std::string m_levelName;  // the level file's root, once it loaded
    std::shared_ptr<Zarvo::Core::RemoteConfigs::RemoteConfigDelivery> m_remoteConfig;
    Rx::Subscription m_bootSceneLoaded;
    std::string m_error;
};

}  // namespace Zarvo::Shell
