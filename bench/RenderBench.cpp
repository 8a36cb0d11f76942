// Drawing cost with SDL's software renderer, offscreen: one whole frame of the shipped game in
// its first draw chapter at 1080x1920 (the scene rasterized into its canvas and copied to the
// view texture, then the HUD), and the texture update a brush stroke costs on the geometry
// path (the disc written, then the cache's upload of the dirty rect).
#include "OffscreenSdl.h"
#include "gameplay/Autoplay.h"
#include "gameplay/Player.h"
#include "shell/CompositionRoot.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/math/Color.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kViewW = 1080;
constexpr int kViewH = 1920;
constexpr int kBrushRadius = 12;
// Frames into the draw chapter before timing: the camera has settled and the stick has
// painted part of the picture.
constexpr int kFramesIntoChapter = 240;
constexpr long long kMaxFrames = 20000;

bool InDrawChapter() {
    const Player* player = Player::instance.Get();
    if (player == nullptr || player->m_idx < 0 ||
        player->m_idx >= static_cast<int>(player->m_listChapters.size())) {
        return false;
    }
    return player->m_listChapters[static_cast<std::size_t>(player->m_idx)].m_state == Player::ChapterState::CS_DRAW;
}

// The shipped game scene played by the autoplayer, seed 1, with a throwaway preference store.
class AutoplayedGame {
public:
    AutoplayedGame() : m_runtime(Options()) {
        const std::filesystem::path assets(SANDART_ASSETS_DIR);
        m_runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
        if (std::filesystem::exists(assets / "catalog.json")) {
            std::vector<std::string> problems;
            m_loader = std::make_unique<Assets::AddressableLoader>(assets, Assets::Catalog::Read(assets, problems));
        }
        m_boot = std::make_unique<Zarvo::Shell::CompositionRoot>(m_runtime, m_loader.get());
        m_boot->Install();
        m_runtime.SetInputBackend(std::make_shared<Autoplay>());
        m_loaded = m_boot->StartModulesNow();
        if (!m_loaded) std::fprintf(stderr, "the game did not boot\n");
    }
    ~AutoplayedGame() {
        m_runtime.SetInputBackend(nullptr);
        m_boot.reset();
        m_loader.reset();
        std::error_code ignored;
        std::filesystem::remove_all(DataDir(), ignored);
    }
    AutoplayedGame(const AutoplayedGame&) = delete;
    AutoplayedGame& operator=(const AutoplayedGame&) = delete;

    // Plays until the first draw chapter has run `framesInto` frames; false if it never comes.
    bool PlayIntoDrawChapter(int framesInto) {
        if (!m_loaded) return false;
        long long ran = 0;
        while (!InDrawChapter()) {
            if (++ran > kMaxFrames) return false;
            m_runtime.Frame();
        }
        for (int i = 0; i < framesInto && InDrawChapter(); ++i) m_runtime.Frame();
        return InDrawChapter();
    }

private:
    static std::filesystem::path DataDir() { return std::filesystem::temp_directory_path() / "sandart-render-bench"; }
    static Engine::RuntimeOptions Options() {
        std::error_code ignored;
        std::filesystem::remove_all(DataDir(), ignored);
        Engine::RuntimeOptions options;
        options.seed = 1;
        options.assetsDir = SANDART_ASSETS_DIR;
        options.dataDir = DataDir();
        return options;
    }

    Engine::Runtime m_runtime;
    std::unique_ptr<Assets::AddressableLoader> m_loader;
    std::unique_ptr<Zarvo::Shell::CompositionRoot> m_boot;
    bool m_loaded = false;
};

void BM_DrawChapterFrame(benchmark::State& state) {
    OffscreenSdl sdl(kViewW, kViewH);
    if (!sdl.Ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    AutoplayedGame game;
    if (!game.PlayIntoDrawChapter(kFramesIntoChapter)) {
        state.SkipWithError("the autoplayer did not reach a draw chapter");
        return;
    }
    SDL_Renderer* renderer = sdl.Renderer();
    const int workers = static_cast<int>(state.range(0));
    Render::SceneRenderer scene(workers);
    Render::UiRenderer ui;
    SDL_SetRenderTarget(renderer, sdl.View());
    Uint32 pixel = 0;
    const SDL_Rect onePixel{kViewW / 2, kViewH / 2, 1, 1};
    for (auto _ : state) {
        scene.Draw(renderer, kViewW, kViewH);
        ui.Draw(renderer, kViewW, kViewH);
        // Reading a pixel back makes the renderer finish the frame's queued work.
        SDL_RenderReadPixels(renderer, &onePixel, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    state.counters["triangles"] = scene.LastFrame().triangles;
    state.counters["drawCalls"] = scene.LastFrame().drawCalls;
    state.SetLabel("1080x1920 software, " + std::to_string(workers) + " raster threads besides the caller");
    scene.ReleaseTextures();
}
// Raster worker threads besides the caller: none, one (a two-core machine), three (the default
// on four cores or more).
BENCHMARK(BM_DrawChapterFrame)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One brush stroke: the disc written in place (the alpha of the picture's pixels set to
// painted), applied, and uploaded by the cache, which sends only the dirty rectangle.
void BM_BrushStrokeUpload(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    OffscreenSdl sdl(kViewW, kViewH);
    if (!sdl.Ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Engine::Runtime runtime;
    Engine::Texture2D texture(size, size);
    std::vector<Engine::Color32> blank(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                                       Engine::Color32(200, 120, 60, 1));
    texture.SetPixels32(blank);
    texture.Apply();
    Render::TextureCache cache;
    cache.Bind(sdl.Renderer());
    cache.Get(texture);  // the first, whole upload is not a stroke

    int step = 0;
    std::uint8_t alpha = 255;
    for (auto _ : state) {
        // Strokes wander over the texture so each touches fresh pixels.
        const int cx = kBrushRadius + (step * 7) % (size - 2 * kBrushRadius);
        const int cy = kBrushRadius + (step * 13) % (size - 2 * kBrushRadius);
        if (++step % 64 == 0) alpha = alpha == 255 ? 1 : 255;
        const Engine::PixelRect rect{cx - kBrushRadius, cy - kBrushRadius, 2 * kBrushRadius + 1, 2 * kBrushRadius + 1};
        std::span<Engine::Color32> pixels = texture.GetWritablePixelData(rect);
        for (int y = -kBrushRadius; y <= kBrushRadius; ++y) {
            for (int x = -kBrushRadius; x <= kBrushRadius; ++x) {
                if (x * x + y * y > kBrushRadius * kBrushRadius) continue;
                pixels[static_cast<std::size_t>((cy + y) * size + cx + x)].a = alpha;
            }
        }
        texture.Apply();
        benchmark::DoNotOptimize(cache.Get(texture));
    }
    state.counters["uploadedPixelsPerStroke"] =
        benchmark::Counter(static_cast<double>(cache.UploadedPixels()) / static_cast<double>(cache.UploadCount()));
    cache.Clear();
}
BENCHMARK(BM_BrushStrokeUpload)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
