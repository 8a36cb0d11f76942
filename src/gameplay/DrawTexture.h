#pragma once
// The brush of a draw chapter, on the picture's object (which carries a sprite renderer).
// The picture's texture holds each pixel's state in its alpha byte; the colour bytes are
// never changed:
//   0    not part of the picture: never changed, never counted
//   1    blank: not painted (paint mode) or washed away (wash mode)
//   200  half-painted fringe (paint mode only)
//   255  painted
// While active and the pointer is held, the stick's tip queues pixel changes each frame; a
// change lands 0.07 s after it was queued, and a fringe value never lowers a painted pixel.
//
// Only the changed pixels are written and uploaded, and the counts behind GetProgress are
// kept as pixels change, so a frame costs the brush and the queue, not the picture; the
// queue holds runs of pixels along a row, and a pixel already at its value costs a compare.
// The counts hold as long as this component is the only writer of its texture's alpha while
// it lives. Main thread only.

#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <vector>

class DrawTexture : public Engine::Component {
public:
    enum class DrawState : std::int32_t {
        DS_PAINT = 0,  // pixels go to 255
        DS_WASH = 1,   // pixels go to 1
    };

    // Queued pixel changes: m_count pixels side by side from m_index, landing in that order,
    // as that many single changes would.
    struct DrawInfo {
        int m_index = 0;      // the first, into the texture's pixels, row-major from the bottom row
        int m_val = 0;        // the alpha to write
        float m_time = 0.0f;  // engine time when queued, seconds
        int m_count = 1;

        DrawInfo() = default;
        DrawInfo(int index, int val, float time, int count = 1)
            : m_index(index), m_val(val), m_time(time), m_count(count) {}
    };

    static constexpr std::uint8_t kAlphaOutside = 0;
    static constexpr std::uint8_t kAlphaBlank = 1;
    static constexpr std::uint8_t kAlphaFringe = 200;
    static constexpr std::uint8_t kAlphaPainted = 255;
    // Seconds between the stick passing over a pixel and the pixel changing.
    static constexpr float kDrawDelay = 0.07f;

    // Authored.
    DrawState m_state = DrawState::DS_PAINT;
    int m_accuracy = 0;  // brush radius, texture pixels

    // Taken by Init.
    Engine::Handle<Engine::Sprite> m_sprite;  // its rectangle is the whole texture
    Engine::Handle<Engine::Texture2D> m_texture;
    std::vector<Engine::Color32> m_defColors;  // the pixels as loaded, restored on destruction

    bool m_isActive = false;  // the brush follows the stick
    Engine::Handle<Engine::Camera> m_camera;  // the level camera, set by Activate
    std::vector<DrawInfo> m_listDrawInfos;    // pending changes, oldest first

    // Takes the sprite renderer's sprite and texture and copies the pixels. Runs from Awake.
    void Init();
    // When the chapter opens: shows the object, follows the stick with the level camera, and
    // resets every picture pixel to blank (paint) or painted (wash).
    void Activate();
    // Stops following the stick; queued changes still land and the picture stays visible.
    void Disalbe();

    // Queues the brush disc of radius m_accuracy around the pixel under `worldPos`: columns
    // px - r .. px + r - 1 (column 0 and columns past the width skipped), rows ±floor(sqrt(r² - i²))
    // short by one at the top. In paint mode a blank pixel in the top or bottom three rows of
    // its column gets the fringe value.
    void Draw(Engine::Vector3 worldPos);
    // The pixel under a world point, halves rounded to even; the sprite's pixels per unit
    // serve both axes. (0, 0) without a sprite.
    Engine::Vector2 WorldToPixelCoordinates(Engine::Vector3 world_position) const;

    // Done pixels over picture pixels, in [0, 1]; 0 for a picture without picture pixels.
    float GetProgress() const;
    // When the chapter completes: paint mode paints every blank pixel, wash mode washes every
    // painted one; fringes stay.
    void Finish();

    void Awake() override;
    // Draws at the stick while active and held, then lands the changes older than the delay.
    void Update() override;
    // Puts the loaded pixels back, so the shared texture asset is left as it was loaded.
    void OnDestroy() override;

private:
    // The rectangle around the pixels a pass changed.
    struct ChangedArea {
        int xMin = 0, yMin = 0, xMax = -1, yMax = -1;
        void Add(int x, int y);
        Engine::PixelRect Rect() const { return {xMin, yMin, xMax - xMin + 1, yMax - yMin + 1}; }
        bool Empty() const { return xMax < xMin; }
    };

    void DrawAtStick();
    void ApplyDue();
    // Sets every pixel of alpha `from` (any non-zero alpha when `from` is 0) to `to`.
    void SetAll(std::uint8_t from, std::uint8_t to);
    // The pixels of each kind.
    struct Counts {
        int picture = 0;  // alpha not 0
        int painted = 0;  // alpha 255
        int blank = 0;    // alpha 1
        void Add(std::uint8_t alpha, int delta);
    };

    void Upload(const ChangedArea& area);
    void Recount();

    Counts m_counts;
};
