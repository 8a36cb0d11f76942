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
// The enum is registered ahead of the class that has a field of that type.
const bool registered =
    Reflect::RegisterEnum<DrawTexture::DrawState>("DrawTexture.DrawState", {{"DS_PAINT", 0}, {"DS_WASH", 1}}) &&
    Reflect::Register<DrawTexture>("DrawTexture")
        .Field("m_state", &DrawTexture::m_state)
        .Field("m_accuracy", &DrawTexture::m_accuracy);

// Rows of a column's top and bottom that paint a blank pixel only half.
constexpr int kFringeRows = 3;

// floor(sqrt(n)) for n >= 0, exact for any int, stepped from `near`: the brush's rows
// change the root by little, so the steps cost less than a square root.
int FloorSqrt(int n, int near) {
    // Steps down while the square is too large, then up while the next one still fits: n 24 with
    // near 5 drops to 4 and stays. The squares are taken in 64 bits so that they cannot overflow.
    int root = std::max(near, 0);
    while (root > 0 && static_cast<long long>(root) * root > n) --root;
    while (static_cast<long long>(root + 1) * (root + 1) <= n) ++root;
    return root;
}

// Pixel index to column and row, mostly without a division: queued runs go along a row,
// so the next index is mostly in the same row or the next.
class RowFinder {
public:
    // The width must be positive by the time Find has to divide.
    explicit RowFinder(int width) : m_width(width) {}
    void Find(int index, int& x, int& y) {
        if (index < m_rowStart || index - m_rowStart >= m_width) {
            // One row on is reached by adding; a larger jump or a step back divides. With width
            // 100, index 250 divides to row 2, column 50; then 350 lies 150 past the row start and
            // steps to row 3.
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

// A row's changes gathered into runs of one value, each queued as one DrawInfo; a pixel
// left out ends a run.
class RowRuns {
public:
    RowRuns(std::vector<DrawTexture::DrawInfo>& queue, float time) : m_queue(queue), m_time(time) {}
    // `count` pixels of `value` from `index` on, straight after what was added last.
    void Add(long long index, int value, int count) {
        if (m_count > 0 && value == m_value) {
            m_count += count;
            return;
        }
        End();
        m_start = index;
        m_value = value;
        m_count = count;
    }
    void End() {
        if (m_count > 0) {
            m_queue.push_back(DrawTexture::DrawInfo(static_cast<int>(m_start), m_value, m_time, m_count));
        }
        m_count = 0;
    }

private:
    std::vector<DrawTexture::DrawInfo>& m_queue;
    float m_time;
    long long m_start = 0;
    int m_value = 0;
    int m_count = 0;
};

float Now() {
    return static_cast<float>(Engine::Time::TimeSinceStart());
}
}  // namespace

void DrawTexture::ChangedArea::Add(int x, int y) {
    // The first pixel replaces the empty bounds. Merging it would keep the minimum at 0 and
    // stretch the rectangle to the texture's corner.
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
        // Dropping the handle is what disables drawing, since the later methods test m_texture.
        m_texture = nullptr;
    } else {
        // Copied before the brush writes anything, because OnDestroy restores from this.
        m_defColors = m_texture->GetPixels32();
    }
    Recount();
}

void DrawTexture::Activate() {
    GetGameObject().SetActive(true);
    // Set after the object is shown: if showing it wakes the component, Init clears this flag.
    m_isActive = true;
    // Without a camera rig the handle is empty and DrawAtStick does nothing, though the picture is
    // still reset.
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
    // Runs even when the button is up or the brush is inactive, so strokes already queued still
    // land.
    ApplyDue();
}

void DrawTexture::OnDestroy() {
    // The sizes must match for the copy to fit the texture.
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
    // The tip is projected to the screen and a ray is cast back through that point, so paint lands
    // where the tip appears over the picture from the camera, not at the pointer.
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
    // A sprite 200 pixels and 2 units wide has 100 pixels per unit, so local x 0.5 maps to 100 +
    // 50 = 150. Adding half the size treats the local origin as the sprite's centre.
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

    const int plain = wash ? kAlphaBlank : kAlphaPainted;
    RowRuns runs(m_listDrawInfos, now);
    // One pixel: left out when outside the picture, the fringe value when blank in a fringe row.
    const auto addPixel = [&](long long index, bool fringeRow) {
        const std::uint8_t alpha = pixels[static_cast<std::size_t>(index)].a;
        if (alpha == kAlphaOutside) {
            runs.End();
        } else {
            runs.Add(index, fringeRow && alpha == kAlphaBlank ? kAlphaFringe : plain, 1);
        }
    };
    // Row by row, so each row's pixels are read and later written side by side. Row j holds
    // the columns i whose half-height floor(sqrt(r² - i²)) reaches it: |i| <= reach, with
    // reach = floor(sqrt(r² - need²)) and need = j + 1 above the centre, -j below it. It is a
    // fringe row of column i unless that column's half-height passes |j| + 3: the columns
    // |i| <= inner with inner = floor(sqrt(r² - (|j| + 4)²)).
    int reach = 0;
    int inner = 0;
    for (int j = -radius; j < radius; ++j) {
        const long long y = py + j;
        const int need = j >= 0 ? j + 1 : -j;
        reach = FloorSqrt(radius * radius - need * need, reach);
        if (y < 0 || y * rowLength >= pixelCount) {
            continue;
        }
        const long long rowStart = y * rowLength;
        // Inside the texture: columns 1 .. rowLength - 1, index below pixelCount.
        const long long xFirst = std::max<long long>(px - reach, 1);
        const long long xEnd = std::min({px + reach, rowLength - 1, pixelCount - 1 - rowStart}) + 1;
        if (xFirst >= xEnd) {
            continue;
        }
        // The row in three parts: fringe columns, the middle, fringe columns (no fringe in wash mode).
        long long middle = xFirst;
        long long right = xEnd;
        if (!wash) {
            const int depth = std::abs(j) + kFringeRows + 1;
            middle = xEnd;
            if (depth <= radius) {
                inner = FloorSqrt(radius * radius - depth * depth, inner);
                middle = std::clamp(px - inner, xFirst, xEnd);
                right = std::clamp(px + inner + 1, middle, xEnd);
            }
        }
        for (long long x = xFirst; x < middle; ++x) {
            addPixel(rowStart + x, true);
        }
        // The middle takes one value unless it crosses pixels outside the picture.
        int outside = 0;  // counted rather than searched for: the count vectorises
        for (long long x = middle; x < right; ++x) {
            outside += pixels[static_cast<std::size_t>(rowStart + x)].a == kAlphaOutside ? 1 : 0;
        }
        if (outside > 0) {
            for (long long x = middle; x < right; ++x) {
                addPixel(rowStart + x, false);
            }
        } else if (right > middle) {
            runs.Add(rowStart + middle, plain, static_cast<int>(right - middle));
        }
        for (long long x = right; x < xEnd; ++x) {
            addPixel(rowStart + x, true);
        }
        runs.End();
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
    Counts counts = m_counts;  // kept apart from the pixels, which a byte write may alias
    std::size_t landed = 0;
    for (; landed < m_listDrawInfos.size(); ++landed) {
        const DrawInfo info = m_listDrawInfos[landed];
        if (now - info.m_time < kDrawDelay) {
            break;
        }
        const bool fringe = info.m_val == kAlphaFringe;
        const auto value = static_cast<std::uint8_t>(std::clamp(info.m_val, 0, 255));
        const long long first = std::max<long long>(info.m_index, 0);
        const long long end = std::min<long long>(static_cast<long long>(info.m_index) + info.m_count,
                                                  static_cast<long long>(pixels.size()));
        int changed = 0;
        long long firstChanged = 0;
        long long lastChanged = 0;
        for (long long index = first; index < end; ++index) {
            Engine::Color32& pixel = pixels[static_cast<std::size_t>(index)];
            const std::uint8_t old = pixel.a;
            // Already there, or a fringe value over a painted pixel: nothing to do.
            if (value == old || (fringe && old > kAlphaFringe)) {
                continue;
            }
            counts.Add(old, -1);
            pixel.a = value;
            if (changed++ == 0) {
                firstChanged = index;
            }
            lastChanged = index;
        }
        if (changed > 0) {
            counts.Add(value, changed);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            rows.Find(static_cast<int>(firstChanged), x0, y0);
            rows.Find(static_cast<int>(lastChanged), x1, y1);
            area.Add(x0, y0);
            area.Add(x1, y1);
            if (y1 != y0) {
                // A run longer than the texture's rows: every column of the rows it crosses.
                area.Add(0, y0);
                area.Add(m_texture->Width() - 1, y1);
            }
        }
    }
    m_listDrawInfos.erase(m_listDrawInfos.begin(), m_listDrawInfos.begin() + static_cast<std::ptrdiff_t>(landed));
    m_counts = counts;
    Upload(area);
}

float DrawTexture::GetProgress() const {
    if (m_counts.picture <= 0) {
        return 0.0f;
    }
    const int done = m_state == DrawState::DS_WASH ? m_counts.blank : m_counts.painted;
    return static_cast<float>(done) / static_cast<float>(m_counts.picture);
}

// Changes still queued cannot undo this while m_state stays the same: wash entries write blank,
// and paint entries write painted or a fringe that ApplyDue keeps off painted pixels.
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
                m_counts.Add(pixel.a, -1);
                pixel.a = to;
                m_counts.Add(to, 1);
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
    // The rectangle is marked before Apply because the pixels were obtained with an empty one,
    // which marked nothing.
    m_texture->MarkDirty(area.Rect());
    m_texture->Apply();
}

void DrawTexture::Recount() {
    m_counts = {};
    if (!m_texture) {
        return;
    }
    for (const Engine::Color32& pixel : m_texture->GetPixelData()) {
        m_counts.Add(pixel.a, 1);
    }
}

void DrawTexture::Counts::Add(std::uint8_t alpha, int delta) {
    if (alpha == kAlphaOutside) {
        return;
    }
    picture += delta;
    if (alpha == kAlphaPainted) {
        painted += delta;
    } else if (alpha == kAlphaBlank) {
        blank += delta;
    }
}
