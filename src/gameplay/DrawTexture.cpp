#include "gameplay/DrawTexture.h"

#include "gameplay/CameraMovement.h"
#include "gameplay/Player.h"
#include "platform/data/Debug.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
const bool registered =
    Reflect::RegisterEnum<DrawTexture::DrawState>("DrawTexture.DrawState", {{"DS_PAINT", 0}, {"DS_WASH", 1}}) &&
    Reflect::Register<DrawTexture>("DrawTexture")
        .Field("m_state", &DrawTexture::m_state)
        .Field("m_accuracy", &DrawTexture::m_accuracy);

// Rows of a column's top and bottom that paint a blank pixel only half.
constexpr int kFringeRows = 3;

// floor(sqrt(n)) for n >= 0, exact for any int, stepped from `near`: the brush's columns
// change the root by little, so the steps cost less than a square root.
int FloorSqrt(int n, int near) {
    int root = std::max(near, 0);
    while (root > 0 && static_cast<long long>(root) * root > n) --root;
    while (static_cast<long long>(root + 1) * (root + 1) <= n) ++root;
    return root;
}

// Pixel index to column and row without a division per pixel: queued changes run up a
// column, so the next index is mostly one row on.
class RowFinder {
public:
    explicit RowFinder(int width) : m_width(width) {}
    void Find(int index, int& x, int& y) {
        if (index < m_rowStart || index - m_rowStart >= m_width) {
            if (index - m_rowStart >= m_width && index - m_rowStart < 2 * m_width) {
                m_rowStart += m_width;
                ++m_row;
            } else {
                m_row = index / m_width;
                m_rowStart = m_row * m_width;
            }
        }
        x = index - m_rowStart;
        y = m_row;
    }

private:
    int m_width;
    int m_rowStart = 0;
    int m_row = 0;
};

float Now() {
    return static_cast<float>(Engine::Time::TimeSinceStart());
}
}  // namespace

void DrawTexture::ChangedArea::Add(int x, int y) {
    if (Empty()) {
        xMin = xMax = x;
        yMin = yMax = y;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void DrawTexture::Awake() {
    Init();
}

void DrawTexture::Init() {
    m_isActive = false;
    m_listDrawInfos.clear();
    m_defColors.clear();
    const auto* renderer = GetComponent<Engine::SpriteRenderer>();
    m_sprite = renderer != nullptr ? renderer->Sprite() : nullptr;
    m_texture = m_sprite ? m_sprite->Texture() : nullptr;
    if (!m_texture) {
        Engine::Debug::LogError("DrawTexture.Init: '{}' has no sprite renderer with a sprite and texture; it will not draw",
                                GetGameObject().Path());
    } else if (!m_texture->IsReadable()) {
        Engine::Debug::LogError("DrawTexture.Init: the texture '{}' of '{}' is not readable; it will not draw",
                                m_texture->Name(), GetGameObject().Path());
        m_texture = nullptr;
    } else {
        m_defColors = m_texture->GetPixels32();
    }
    Recount();
}

void DrawTexture::Activate() {
    GetGameObject().SetActive(true);
    m_isActive = true;
    m_camera = CameraMovement::instance ? CameraMovement::instance->GetCamera() : nullptr;
    const std::uint8_t start = m_state == DrawState::DS_WASH ? kAlphaPainted : kAlphaBlank;
    // Counted afresh: the shared texture may have been written by others since Init.
    Recount();
    SetAll(kAlphaOutside, start);
}

void DrawTexture::Disalbe() {
    m_isActive = false;
}

void DrawTexture::Update() {
    if (m_isActive && Engine::Input::GetMouseButton(0)) {
        DrawAtStick();
    }
    ApplyDue();
}

void DrawTexture::OnDestroy() {
    if (m_texture && m_defColors.size() == m_texture->GetPixelData().size()) {
        m_texture->SetPixels32(m_defColors);
        m_texture->Apply();
    }
}

void DrawTexture::DrawAtStick() {
    const Player* player = Player::instance.Get();
    const Engine::Camera* camera = m_camera.Get();
    if (player == nullptr || camera == nullptr) {
        return;
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(player->GetStickPos());
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, Engine::Mathf::Infinity,
                                 Engine::LayerMask::GetMask({"Draw"}))) {
        Draw(hit.point);
    }
}

Engine::Vector2 DrawTexture::WorldToPixelCoordinates(Engine::Vector3 world_position) const {
    const Engine::Sprite* sprite = m_sprite.Get();
    if (sprite == nullptr) {
        return Engine::Vector2(0.0f, 0.0f);
    }
    const Engine::Vector3 local = GetTransform().InverseTransformPoint(world_position);
    const float width = sprite->Rect().width;
    const float height = sprite->Rect().height;
    const float pixelsPerUnit = width / sprite->Bounds().Size().x;
    return Engine::Vector2(static_cast<float>(Engine::Mathf::RoundToInt(width / 2.0f + local.x * pixelsPerUnit)),
                           static_cast<float>(Engine::Mathf::RoundToInt(height / 2.0f + local.y * pixelsPerUnit)));
}

void DrawTexture::Draw(Engine::Vector3 worldPos) {
    if (!m_texture || !m_sprite) {
        return;
    }
    const Engine::Vector2 pixel = WorldToPixelCoordinates(worldPos);
    // 64-bit: a far-off point must not overflow the index arithmetic.
    const auto px = static_cast<long long>(pixel.x);
    const auto py = static_cast<long long>(pixel.y);
    const int radius = m_accuracy;
    const auto rowLength = static_cast<long long>(m_sprite->Rect().width);
    const std::span<const Engine::Color32> pixels = m_texture->GetPixelData();
    const auto pixelCount = static_cast<long long>(pixels.size());
    const float now = Now();
    const bool wash = m_state == DrawState::DS_WASH;

    int half = 0;
    for (int i = -radius; i < radius; ++i) {
        half = FloorSqrt(radius * radius - i * i, half);
        const long long x = px + i;
        if (x <= 0 || x >= rowLength) {
            continue;
        }
        long long index = x + (py - half) * rowLength - rowLength;
        for (int j = -half; j < half; ++j) {
            index += rowLength;
            if (index < 0 || index >= pixelCount) {
                continue;
            }
            const std::uint8_t alpha = pixels[static_cast<std::size_t>(index)].a;
            if (alpha == kAlphaOutside) {
                continue;
            }
            int value = kAlphaPainted;
            if (wash) {
                value = kAlphaBlank;
            } else if (alpha == kAlphaBlank && half - std::abs(j) <= kFringeRows) {
                value = kAlphaFringe;
            }
            m_listDrawInfos.emplace_back(static_cast<int>(index), value, now);
        }
    }
}

void DrawTexture::ApplyDue() {
    if (m_listDrawInfos.empty() || !m_texture) {
        return;
    }
    const float now = Now();
    // Nothing is marked here; the pixels that do change are marked below.
    const std::span<Engine::Color32> pixels = m_texture->GetWritablePixelData(Engine::PixelRect{});
    RowFinder rows(m_texture->Width());
    ChangedArea area;
    while (!m_listDrawInfos.empty()) {
        const DrawInfo& info = m_listDrawInfos.front();
        if (now - info.m_time < kDrawDelay) {
            break;
        }
        if (info.m_index >= 0 && static_cast<std::size_t>(info.m_index) < pixels.size()) {
            Engine::Color32& pixel = pixels[static_cast<std::size_t>(info.m_index)];
            const std::uint8_t old = pixel.a;
            const bool keep = info.m_val == kAlphaFringe && old > kAlphaFringe;
            const auto value = static_cast<std::uint8_t>(std::clamp(info.m_val, 0, 255));
            if (!keep && value != old) {
                Count(old, -1);
                pixel.a = value;
                Count(value, 1);
                int x = 0, y = 0;
                rows.Find(info.m_index, x, y);
                area.Add(x, y);
            }
        }
        m_listDrawInfos.pop_front();
    }
    Upload(area);
}

float DrawTexture::GetProgress() const {
    if (m_pictureCount <= 0) {
        return 0.0f;
    }
    const int done = m_state == DrawState::DS_WASH ? m_blankCount : m_paintedCount;
    return static_cast<float>(done) / static_cast<float>(m_pictureCount);
}

void DrawTexture::Finish() {
    if (m_state == DrawState::DS_WASH) {
        SetAll(kAlphaPainted, kAlphaBlank);
    } else {
        SetAll(kAlphaBlank, kAlphaPainted);
    }
}

void DrawTexture::SetAll(std::uint8_t from, std::uint8_t to) {
    if (!m_texture) {
        return;
    }
    const std::span<Engine::Color32> pixels = m_texture->GetWritablePixelData(Engine::PixelRect{});
    const auto width = static_cast<std::size_t>(m_texture->Width());
    ChangedArea area;
    for (std::size_t rowStart = 0, y = 0; rowStart < pixels.size(); rowStart += width, ++y) {
        const std::size_t rowEnd = std::min(rowStart + width, pixels.size());
        for (std::size_t i = rowStart; i < rowEnd; ++i) {
            Engine::Color32& pixel = pixels[i];
            const bool match = from == kAlphaOutside ? pixel.a != kAlphaOutside : pixel.a == from;
            if (match && pixel.a != to) {
                Count(pixel.a, -1);
                pixel.a = to;
                Count(to, 1);
                area.Add(static_cast<int>(i - rowStart), static_cast<int>(y));
            }
        }
    }
    Upload(area);
}

void DrawTexture::Upload(const ChangedArea& area) {
    if (area.Empty()) {
        return;
    }
    m_texture->MarkDirty(area.Rect());
    m_texture->Apply();
}

void DrawTexture::Recount() {
    m_pictureCount = 0;
    m_paintedCount = 0;
    m_blankCount = 0;
    if (!m_texture) {
        return;
    }
    for (const Engine::Color32& pixel : m_texture->GetPixelData()) {
        Count(pixel.a, 1);
    }
}

void DrawTexture::Count(std::uint8_t alpha, int delta) {
    if (alpha == kAlphaOutside) {
        return;
    }
    m_pictureCount += delta;
    if (alpha == kAlphaPainted) {
        m_paintedCount += delta;
    } else if (alpha == kAlphaBlank) {
        m_blankCount += delta;
    }
}
