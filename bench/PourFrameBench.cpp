// One frame of a pour with the pointer held and sand flowing (past the start delay), timed per
// Runtime::Frame. When the fill nears the slow-down before the target it is emptied again
// outside the timing, so every timed frame pours at full speed and the chapter never ends.
//
//   BM_PourFrame        a level of one pour chapter built in code: a Player, the shipped
//                       four-shape sand mesh on a SkinnedMeshRenderer with a BlandShape, and
//                       a stream; nothing else in the scene
//   BM_PourFrameInGame  the first chapter (a pour) of the shipped Level1 in the game scene,
//                       with its HUD, camera and effects, the pointer held by the autoplayer
#include "gameplay/Autoplay.h"
#include "gameplay/BlandShape.h"
#include "gameplay/Player.h"
#include "shell/CompositionRoot.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Below the target by more than the slow-down distance (12), so the speed stays whole.
constexpr float kRefillBelow = 15.0f;

// Presses once when asked and holds from then on.
class HeldPointer final : public Engine::InputBackend {
public:
    void Press() { m_pressNext = true; }
    void Poll(long long, double, std::vector<Engine::InputEvent>& out) override {
        if (!m_pressNext) return;
        m_pressNext = false;
        out.push_back({Engine::InputEvent::Type::PointerDown, {540.0f, 960.0f}});
    }

private:
    bool m_pressNext = false;
};

// Empties the current chapter's fill so the pour runs on at its authored speed.
void Refill(Player& player) {
    const Player::ChapterInfo& chapter = player.m_listChapters[static_cast<std::size_t>(player.m_idx)];
    player.m_curProgressSand = 0.0f;
    player.m_curSpeed = chapter.m_speed;
    if (BlandShape* sand = chapter.m_sand.Get()) {
        for (int k = 0; k < sand->blendShapeCount; ++k) sand->skinnedMeshRenderer->SetBlendShapeWeight(k, 0.0f);
    }
}

// Frames `runtime` with the fill kept away from the target.
void TimePourFrames(benchmark::State& state, Engine::Runtime& runtime, Player& player) {
    const float target = player.m_listChapters[static_cast<std::size_t>(player.m_idx)].m_percent;
    const int chapter = player.m_idx;
    for (auto _ : state) {
        runtime.Frame();
        if (player.m_curProgressSand >= target - kRefillBelow) {
            state.PauseTiming();
            Refill(player);
            state.ResumeTiming();
        }
    }
    if (player.m_idx != chapter) state.SkipWithError("the pour chapter ended while timed");
}

void BM_PourFrame(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    // Before the runtime: its objects refer to the mesh until they go.
    std::string error;
    std::unique_ptr<Engine::Mesh> mesh =
        Engine::Mesh::Load(std::filesystem::path(SANDART_ASSETS_DIR) / "meshes" / "sand_fill_4.json", error);
    if (!mesh) return state.SkipWithError(error.c_str());
    Engine::Runtime runtime;
    auto input = std::make_shared<HeldPointer>();
    runtime.SetInputBackend(input);

    Engine::GameObject* root = Engine::GameObject::Create("Level");
    auto* player = root->AddComponent<Player>();
    Engine::GameObject* sandObject = Engine::GameObject::Create("Sand", &root->GetTransform());
    sandObject->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMesh(mesh.get());
    Player::ChapterInfo chapter;
    chapter.m_state = Player::ChapterState::CS_POUR;
    chapter.m_percent = 100.0f;
    chapter.m_speed = 45.0f;
    chapter.m_sand = sandObject->AddComponent<BlandShape>();
    chapter.m_vfx = Engine::GameObject::Create("Stream", &root->GetTransform())->AddComponent<Engine::ParticleSystem>();
    player->m_listChapters.push_back(chapter);
    player->OnGameStarted();
    runtime.Frame();  // the finger is up: the press counts from the next frame
    input->Press();
    for (int i = 0; i < 120 && player->m_curProgressSand <= 0.0f; ++i) runtime.Frame();
    if (player->m_curProgressSand <= 0.0f) return state.SkipWithError("no sand flowed");
    if (chapter.m_sand->blendShapeCount != 4) return state.SkipWithError("the sand mesh has not four shapes");

    TimePourFrames(state, runtime, *player);
}
BENCHMARK(BM_PourFrame);

void BM_PourFrameInGame(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    std::random_device device;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("sandart-pbench-" + std::to_string(device()));
    std::filesystem::create_directories(dataDir);
    {
        const std::filesystem::path assets = SANDART_ASSETS_DIR;
        Engine::RuntimeOptions options;
        options.seed = 1;
        options.assetsDir = assets;
        options.dataDir = dataDir;
        Engine::Runtime runtime(options);
        runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(assets, problems);
        Assets::AddressableLoader loader(assets, std::move(catalog));
        Zarvo::Shell::CompositionRoot boot(runtime, &loader);
        boot.Install();
        runtime.SetInputBackend(std::make_shared<Autoplay>());
        if (!problems.empty()) {
            state.SkipWithError(problems.front().c_str());
        } else if (!boot.StartModulesNow()) {
            state.SkipWithError("the game did not boot");
        } else {
            // Start screen tapped, first chapter open, pointer held, sand past its delay.
            auto flowing = [] {
                const Player* p = Player::instance.Get();
                return p != nullptr && p->m_idx == 0 && p->m_curProgressSand > 0.0f;
            };
            for (int i = 0; i < 1200 && !flowing(); ++i) runtime.Frame();
            Player* player = Player::instance.Get();
            if (!flowing()) {
                state.SkipWithError("Level1's first pour did not flow");
            } else if (player->m_listChapters.front().m_state != Player::ChapterState::CS_POUR) {
                state.SkipWithError("Level1 does not open with a pour");
            } else {
                TimePourFrames(state, runtime, *player);
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_PourFrameInGame);

}  // namespace
