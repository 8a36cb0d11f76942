// One frame of a draw chapter: the stick moves across the picture, the brush (radius 12)
// draws under it, the changes older than the delay land, and the progress is read twice (the
// draw update and the HUD), and the texture goes up to a software SDL renderer through the
// render cache, which sends what Apply handed over. DrawTexture is set against a literal brush
// that reads, writes back and applies the whole texture each frame, so the whole of it is
// uploaded each frame, and recounts it on every progress read. Pictures 256 to 2048 pixels
// square; "uploaded_px_per_frame" tells the two apart. BM_DrawFrameSameAsLiteral plays the
// same frames with both, a reset with changes still queued among them, and fails unless the
// pictures are the same after every frame.
#include "OffscreenSdl.h"
#include "gameplay/CameraMovement.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/Player.h"
#include "platform/data/Debug.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/TextureCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Vector3;
using DrawState = DrawTexture::DrawState;
using DrawInfo = DrawTexture::DrawInfo;

constexpr int kRadius = 12;
constexpr float kPictureUnits = 4.0f;
constexpr float kStickPixelsPerFrame = 6.0f;

// The brush as first written: whole-texture reads, writes, uploads and recounts.
class LiteralDrawTexture : public Engine::Component {
public:
    DrawState m_state = DrawState::DS_PAINT;
    int m_accuracy = kRadius;
    Engine::Sprite* m_sprite = nullptr;
    Engine::Texture2D* m_texture = nullptr;
    Engine::Camera* m_camera = nullptr;
    bool m_isActive = false;
    std::deque<DrawInfo> m_listDrawInfos;

    void Activate() {
        m_isActive = true;
        m_camera = CameraMovement::instance->GetCamera();
        std::vector<Engine::Color32> pixels = m_texture->GetPixels32();
        for (Engine::Color32& pixel : pixels) {
            if (pixel.a != 0) pixel.a = m_state == DrawState::DS_WASH ? 255 : 1;
        }
        m_texture->SetPixels32(pixels);
        m_texture->Apply();
    }

    void Update() override {
        if (m_isActive && Engine::Input::GetMouseButton(0)) {
            const Vector3 screen = m_camera->WorldToScreenPoint(Player::instance->GetStickPos());
            Engine::RaycastHit hit;
            if (Engine::Physics::Raycast(m_camera->ScreenPointToRay(screen), hit, Engine::Mathf::Infinity,
                                         Engine::LayerMask::GetMask({"Draw"}))) {
                Draw(hit.point);
            }
        }
        std::vector<Engine::Color32> pixels = m_texture->GetPixels32();
        const float now = static_cast<float>(Engine::Time::TimeSinceStart());
        while (!m_listDrawInfos.empty() && !(now - m_listDrawInfos.front().m_time < DrawTexture::kDrawDelay)) {
            const DrawInfo& info = m_listDrawInfos.front();
            Engine::Color32& pixel = pixels[static_cast<std::size_t>(info.m_index)];
            if (!(info.m_val == 200 && pixel.a > 200)) pixel.a = static_cast<std::uint8_t>(info.m_val);
            m_listDrawInfos.pop_front();
        }
        m_texture->SetPixels32(pixels);
        m_texture->Apply();
    }

    void Draw(Vector3 worldPos) {
        const Vector3 local = GetTransform().InverseTransformPoint(worldPos);
        const float w = m_sprite->Rect().width;
        const float h = m_sprite->Rect().height;
        const float s = w / m_sprite->Bounds().Size().x;
        const int px = Engine::Mathf::RoundToInt(w / 2.0f + local.x * s);
        const int py = Engine::Mathf::RoundToInt(h / 2.0f + local.y * s);
        const int width = static_cast<int>(w);
        const std::vector<Engine::Color32> pixels = m_texture->GetPixels32();
        const int count = static_cast<int>(pixels.size());
        const float now = static_cast<float>(Engine::Time::TimeSinceStart());
        const int r = m_accuracy;
        for (int i = -r; i < r; ++i) {
            const int x = px + i;
            if (x <= 0 || x >= width) continue;
            const int f = Engine::Mathf::FloorToInt(std::sqrt(static_cast<float>(r * r - i * i)));
            for (int j = -f; j < f; ++j) {
                const int e = x + (py + j) * width;
                if (e < 0 || e >= count || pixels[static_cast<std::size_t>(e)].a == 0) continue;
                int v = 255;
                if (m_state == DrawState::DS_WASH) {
                    v = 1;
                } else if (pixels[static_cast<std::size_t>(e)].a == 1 && f - std::abs(j) <= 3) {
                    v = 200;
                }
                m_listDrawInfos.emplace_back(e, v, now);
            }
        }
    }

    float GetProgress() const {
        int total = 0;
        int done = 0;
        const std::uint8_t target = m_state == DrawState::DS_WASH ? 1 : 255;
        for (const Engine::Color32& pixel : m_texture->GetPixels32()) {
            total += pixel.a != 0 ? 1 : 0;
            done += pixel.a == target ? 1 : 0;
        }
        return static_cast<float>(done) / static_cast<float>(total);
    }
};

// The pointer goes down on the first frame and stays held.
class HeldPointer : public Engine::InputBackend {
public:
    void Poll(long long, double, std::vector<Engine::InputEvent>& out) override {
        if (m_sent) return;
        out.push_back({Engine::InputEvent::Type::PointerDown, {540, 960}, Engine::KeyCode::None});
        m_sent = true;
    }

private:
    bool m_sent = false;
};

// A draw chapter's scene: the level camera 10 units in front of a square picture on the
// "Draw" layer, and a Player whose current chapter's stick sweeps it row by row. The picture's
// texture is uploaded to an offscreen renderer after every frame, as the frontend would.
template <class Brush>
class DrawScene {
public:
    explicit DrawScene(int size) : m_runtime(Options()), m_size(size), m_sdl(kViewSide, kViewSide) {
        Engine::Debug::SetConsoleEnabled(false);
        m_cache.Bind(m_sdl.Renderer());
        m_runtime.SetInputBackend(std::make_shared<HeldPointer>());

        Engine::GameObject* rig = Engine::GameObject::Create("Rig");
        rig->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        rig->AddComponent<CameraMovement>()->m_camera = rig->AddComponent<Engine::Camera>();

        m_texture = std::make_unique<Engine::Texture2D>(size, size);
        m_texture->SetPixels32(std::vector<Engine::Color32>(static_cast<std::size_t>(size) * size, {90, 60, 30, 255}));
        const float side = static_cast<float>(size);
        m_sprite = Engine::Sprite::Create(*m_texture, Engine::Rect(0.0f, 0.0f, side, side), {0.5f, 0.5f},
                                          side / kPictureUnits);
        Engine::GameObject* picture = Engine::GameObject::Create("Picture");
        picture->SetLayer(Engine::Layers::AddOrGet("Draw"));
        picture->AddComponent<Engine::SpriteRenderer>()->SetSprite(m_sprite.get());
        picture->AddComponent<Engine::MeshCollider>()->SetSize({kPictureUnits + 2.0f, kPictureUnits + 2.0f});
        m_brush = picture->AddComponent<Brush>();
        m_brush->m_accuracy = kRadius;
        if constexpr (std::is_same_v<Brush, LiteralDrawTexture>) {
            m_brush->m_sprite = m_sprite.get();
            m_brush->m_texture = m_texture.get();
        }

        Engine::GameObject* level = Engine::GameObject::Create("Level");
        m_player = level->AddComponent<Player>();
        m_stick = Engine::GameObject::Create("Stick", &level->GetTransform());
        Player::ChapterInfo chapter;
        chapter.m_state = Player::ChapterState::CS_DRAW;
        chapter.m_stick = m_stick;
        m_player->m_listChapters.push_back(chapter);
        m_player->m_idx = 0;  // the stick's chapter is current; the level itself is not started

        m_brush->Activate();
        m_runtime.Frame();
        Upload();
        m_x = 0.0f;
        m_y = 0.0f;
    }

    bool Ok() const { return m_sdl.Ok(); }
    long long UploadedPixels() const { return m_cache.UploadedPixels(); }
    const Engine::Texture2D& Texture() const { return *m_texture; }

    // One frame; false when the picture is nearly done and should be reset outside the timing.
    bool Frame() {
        MoveStick();
        m_runtime.Frame();
        Upload();
        const float first = m_brush->GetProgress();
        const float second = m_brush->GetProgress();
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        return second < 0.9f;
    }

    void Reset() {
        m_brush->Activate();
        Upload();
        m_x = 0.0f;
        m_y = 0.0f;
    }

private:
    // The renderer's view is not drawn into: only the uploads matter.
    static constexpr int kViewSide = 16;

    void Upload() { benchmark::DoNotOptimize(m_cache.Get(*m_texture)); }

    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.device.screenWidth = 1080;
        options.device.screenHeight = 1920;
        return options;
    }

    // Left to right along a row, then a brush height up, back to the bottom at the top.
    void MoveStick() {
        const float side = static_cast<float>(m_size);
        m_x += kStickPixelsPerFrame;
        if (m_x >= side) {
            m_x = 0.0f;
            m_y += 2.0f * kRadius;
            if (m_y >= side) m_y = 0.0f;
        }
        const float unitsPerPixel = kPictureUnits / side;
        m_stick->GetTransform().SetPosition(
            {(m_x - side / 2.0f) * unitsPerPixel, (m_y - side / 2.0f) * unitsPerPixel, 0.0f});
    }

    Engine::Runtime m_runtime;
    int m_size;
    OffscreenSdl m_sdl;
    Render::TextureCache m_cache;  // after m_sdl: its textures go before the renderer
    std::unique_ptr<Engine::Texture2D> m_texture;
    std::unique_ptr<Engine::Sprite> m_sprite;
    Brush* m_brush = nullptr;
    Player* m_player = nullptr;
    Engine::GameObject* m_stick = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

template <class Brush>
void RunDrawFrames(benchmark::State& state) {
    DrawScene<Brush> scene(static_cast<int>(state.range(0)));
    if (!scene.Ok()) return state.SkipWithError(SDL_GetError());
    const long long uploadedBefore = scene.UploadedPixels();
    long long uploadedInResets = 0;
    for (auto _ : state) {
        if (!scene.Frame()) {
            state.PauseTiming();
            const long long before = scene.UploadedPixels();
            scene.Reset();
            uploadedInResets += scene.UploadedPixels() - before;
            state.ResumeTiming();
        }
    }
    state.counters["uploaded_px_per_frame"] = benchmark::Counter(
        static_cast<double>(scene.UploadedPixels() - uploadedBefore - uploadedInResets),
        benchmark::Counter::kAvgIterations);
}

void BM_DrawFrame(benchmark::State& state) { RunDrawFrames<DrawTexture>(state); }
void BM_DrawFrameLiteral(benchmark::State& state) { RunDrawFrames<LiteralDrawTexture>(state); }

// The picture after each of `frames` frames, as a hash of its alpha bytes; the picture is reset
// at `resetAt` as well as whenever it is nearly done.
template <class Brush>
std::vector<std::uint64_t> PictureAfterEachFrame(int size, int frames, int resetAt, std::string& error) {
    DrawScene<Brush> scene(size);
    if (!scene.Ok()) {
        error = SDL_GetError();
        return {};
    }
    std::vector<std::uint64_t> hashes;
    for (int k = 0; k < frames; ++k) {
        if (!scene.Frame() || k == resetAt) scene.Reset();
        std::uint64_t hash = 14695981039346656037ull;
        for (const Engine::Color32& pixel : scene.Texture().GetPixelData()) hash = (hash ^ pixel.a) * 1099511628211ull;
        hashes.push_back(hash);
    }
    return hashes;
}

void BM_DrawFrameSameAsLiteral(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    // A whole picture's strokes at 256 pixels; at the reset the last frames' changes are still queued.
    constexpr int kFrames = 600;
    constexpr int kResetAt = 150;
    for (auto _ : state) {
        std::string error;
        const auto brush = PictureAfterEachFrame<DrawTexture>(size, kFrames, kResetAt, error);
        const auto literal = PictureAfterEachFrame<LiteralDrawTexture>(size, kFrames, kResetAt, error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        const auto differ = std::mismatch(brush.begin(), brush.end(), literal.begin()).first;
        if (differ != brush.end()) {
            const std::string why = "the pictures differ after frame " + std::to_string(differ - brush.begin());
            return state.SkipWithError(why.c_str());
        }
        state.counters["frames_compared"] = static_cast<double>(brush.size());
    }
}

BENCHMARK(BM_DrawFrame)->RangeMultiplier(2)->Range(256, 2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameLiteral)->RangeMultiplier(2)->Range(256, 2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameSameAsLiteral)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
