/*
 * Turns what the HUD, the player and the camera show into pointer events, one decision per poll.
 * Poll first finishes a pending tap, then compares a fresh Look with the remembered scene, player
 * and chapter. A change lifts the pointer and starts a pause; otherwise the scene picks a tap, a
 * hold or one step of Drag. Drag follows the world-space targets that PlanSweep lays out and asks
 * for a new sweep when they run out. m_pointer and m_down mirror the last event sent, which keeps
 * presses and releases paired.
 */
#include "gameplay/Autoplay.h"

#include "gameplay/CameraMovement.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"

#include <algorithm>
#include <cmath>

namespace {

using Engine::InputEvent;
using Engine::Vector2;
using Engine::Vector3;

// Keeps drags this far from the screen's edges (pixels).
constexpr float kEdgeMargin = 16.0f;
// The brush advances at most this share of its radius per frame, so its discs overlap.
constexpr float kStepOfRadius = 0.75f;
// Frames without getting closer to a target before it is given up (the stick is at a border).
constexpr int kStuckLimit = 20;

bool Active(const Engine::Handle<Engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

bool OnScreen(Vector2 p) {
    return p.x >= kEdgeMargin && p.y >= kEdgeMargin && p.x <= static_cast<float>(Engine::Screen::Width()) - kEdgeMargin &&
           p.y <= static_cast<float>(Engine::Screen::Height()) - kEdgeMargin;
}

}  // namespace

Vector2 Autoplay::ScreenCentre() {
    return {static_cast<float>(Engine::Screen::Width()) * 0.5f, static_cast<float>(Engine::Screen::Height()) * 0.5f};
}

Autoplay::Situation Autoplay::Look() const {
    Situation now;
    const CustomUIManager* hud = CustomUIManager::instance.Get();
    const GameManager* game = GameManager::instance.Get();
    if (hud == nullptr || game == nullptr) return now;
    // The end screen is tested before the player, so it is recognised even when the player is gone
    // or being destroyed.
    if (Active(hud->m_objEndScreen)) {
        now.scene = Scene::EndScreen;
        return now;
    }
    const Player* player = Player::instance.Get();
    if (player == nullptr || player->IsDestroying()) return now;
    now.player = player;
    const int count = static_cast<int>(player->m_listChapters.size());
    if (!player->m_isActivated) {
        if (player->m_idx < 0 && !game->m_isInAP && Active(hud->m_objMM)) now.scene = Scene::StartScreen;
        return now;
    }
    // An activated player whose index lies outside the chapter list reads as Waiting with chapter
    // -1, so the indexing below stays in range.
    if (player->m_idx < 0 || player->m_idx >= count) return now;
    now.chapter = player->m_idx;
    const Player::ChapterInfo& chapter = player->m_listChapters[static_cast<std::size_t>(player->m_idx)];
    now.scene = chapter.m_state == Player::ChapterState::CS_DRAW ? Scene::Draw : Scene::Pour;
    return now;
}

void Autoplay::Press(Vector2 at, std::vector<InputEvent>& out) {
    m_pointer = at;
    m_down = true;
    out.push_back({InputEvent::Type::PointerDown, at});
}

void Autoplay::Release(std::vector<InputEvent>& out) {
    m_down = false;
    out.push_back({InputEvent::Type::PointerUp, m_pointer});
}

// Sends only the press; m_releaseNext makes the next Poll send the release before it looks at
// anything else, so a tap spans two polls even if the scene changes in between.
void Autoplay::Tap(Vector2 at, std::vector<InputEvent>& out) {
    Press(at, out);
    m_releaseNext = true;
}

void Autoplay::Poll(long long, double, std::vector<InputEvent>& out) {
    if (m_releaseNext) {
        m_releaseNext = false;
        Release(out);
        return;
    }
    const Situation now = Look();
    // The player pointer is part of the comparison, so a new player at the same chapter index
    // still counts as a change. m_player is only compared; Drag reads the player from the fresh
    // Situation.
    if (now.scene != m_scene || now.player != m_player || now.chapter != m_chapter) {
        if (m_down) Release(out);
        m_scene = now.scene;
        m_player = now.player;
        m_chapter = now.chapter;
        m_wait = now.scene == Scene::EndScreen ? kReadFrames : kPauseFrames;
        m_targets.clear();
        m_pass = 0;
        m_stuckFrames = 0;
        return;
    }
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    switch (m_scene) {
        case Scene::Waiting:
            return;
        case Scene::StartScreen:
            Tap(ScreenCentre(), out);
            m_wait = kPauseFrames;  // tap again if the level has not started by then
            return;
        case Scene::EndScreen: {
            // Look reported EndScreen in this same poll, so the HUD and its end screen exist here.
            // Without a suitable button nothing is pressed, and the search repeats after the wait.
            const CustomUIManager* hud = CustomUIManager::instance.Get();
            for (Engine::UI::Button* button : hud->m_objEndScreen->GetComponentsInChildren<Engine::UI::Button>()) {
                if (const auto* rect = dynamic_cast<const Engine::UI::RectTransform*>(&button->GetTransform())) {
                    Tap(rect->WorldRect().Center(), out);
                    break;
                }
            }
            m_wait = kReadFrames;
            return;
        }
        case Scene::Pour:
            if (!m_down) Press(ScreenCentre(), out);
            return;
        case Scene::Draw:
            if (!Drag(now, out) && m_down) Release(out);
            return;
    }
}

bool Autoplay::Drag(const Situation& now, std::vector<InputEvent>& out) {
    const Player::ChapterInfo& chapter = now.player->m_listChapters[static_cast<std::size_t>(now.chapter)];
    const DrawTexture* picture = chapter.m_texture.Get();
    const Engine::GameObject* stick = chapter.m_stick.Get();
    const CameraMovement* rig = CameraMovement::instance.Get();
    const Engine::Camera* camera = rig != nullptr ? rig->m_camera.Get() : nullptr;
    if (picture == nullptr || stick == nullptr || camera == nullptr || now.player->m_stickSpeed <= 0.0f) return false;
    // A person waits for the view to settle before drawing.
    if (rig->m_state != CameraMovement::CamState::CS_NONE) return true;
    if (m_targets.empty()) {
        PlanSweep(*picture, m_pass);
        m_next = 0;
        m_stuckFrames = 0;
        if (m_targets.empty()) return false;
    }
    if (!m_down) {
        Press(ScreenCentre(), out);
        return true;
    }

    // The stick's place on its own depth from which the camera sees the brush target.
    const Vector3 stickPos = stick->GetTransform().Position();
    // Projecting the target to the screen and back gives the line of sight through it, which is
    // then cut with the plane z = stick z. The stick may lie at another depth than the picture, so
    // aiming at the target's own x and y would miss.
    const Engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(m_targets[m_next]));
    // A ray almost parallel to that plane has no usable crossing, and the division below would
    // blow up.
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    const Vector3 want = ray.origin + ray.direction * ((stickPos.z - ray.origin.z) / ray.direction.z);
    Vector2 delta(want.x - stickPos.x, want.y - stickPos.y);
    const float distance = delta.Magnitude();
    // A reached target and an abandoned one are handled alike. The last distance goes back to
    // infinity so that the first frame toward the next target counts as progress; after the last
    // target the list is emptied, and the next call plans another pass.
    if (distance <= m_reachRadius || m_stuckFrames > kStuckLimit) {
        m_stuckFrames = 0;
        m_lastDistance = Engine::Mathf::Infinity;
        if (++m_next >= m_targets.size()) {
            ++m_pass;
            m_targets.clear();
        }
        return true;
    }
    // Progress means getting closer by more than a tenth of the reach radius: with a radius of
    // 0.005, a gain of 0.0004 still adds a stuck frame.
    m_stuckFrames = distance < m_lastDistance - 0.1f * m_reachRadius ? 0 : m_stuckFrames + 1;
    m_lastDistance = distance;
    if (distance > m_maxStep) delta *= m_maxStep / distance;

    // World units of stick travel per pixel of pointer movement, used to turn the wanted step into
    // pixels: at 0.02, a step of 0.06 moves the pointer 3 pixels.
    const float perPixel = now.player->m_stickSpeed * Player::kStickTravelTime;
    if (perPixel <= 0.0f) return true;
    const Vector2 next = m_pointer + delta * (1.0f / perPixel);
    if (!OnScreen(next)) {
        // Out of room: lift the finger; the next frames press again at the centre.
        Release(out);
        m_wait = 1;
        return true;
    }
    m_pointer = next;
    out.push_back({InputEvent::Type::PointerMove, m_pointer});
    return true;
}

void Autoplay::PlanSweep(const DrawTexture& picture, int pass) {
    m_targets.clear();
    const Engine::Sprite* sprite = picture.m_sprite.Get();
    const Engine::Texture2D* texture = picture.m_texture.Get();
    if (sprite == nullptr || texture == nullptr || sprite->Bounds().Size().x <= 0.0f) return;
    const int width = texture->Width();
    const int height = texture->Height();
    // What is drawn: the pixels that belong to the picture.
    int xMin = width, yMin = height, xMax = -1, yMax = -1;
    const auto pixels = texture->GetPixelData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y * width + x)].a == 0) continue;
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
    }
    // xMax is still -1 when no pixel has alpha above 0; the target list then stays empty and Drag
    // returns false.
    if (xMax < 0) return;

    const Engine::Rect rect = sprite->Rect();
    const float pixelsPerUnit = rect.width / sprite->Bounds().Size().x;
    const Engine::Transform& transform = picture.GetTransform();
    // Pixel coordinates are measured from the centre of the sprite's rect: with a width of 256 and
    // 100 pixels per unit, px 256 gives a local x of 1.28.
    auto toWorld = [&](float px, float py) {
        return transform.TransformPoint(
            Vector3((px - rect.width * 0.5f) / pixelsPerUnit, (py - rect.height * 0.5f) / pixelsPerUnit, 0.0f));
    };
    // Measured between two transformed points, so the object's scale is included.
    const float pixel = Vector3::Distance(toWorld(0.0f, 0.0f), toWorld(1.0f, 0.0f));
    const int radius = std::max(1, picture.m_accuracy);
    // With a radius of 8 pixels and 0.01 world units per pixel, the step is at most 0.06 units a
    // frame and the reach radius is 0.005.
    m_maxStep = kStepOfRadius * static_cast<float>(radius) * pixel;
    m_reachRadius = 0.5f * pixel;
    m_lastDistance = Engine::Mathf::Infinity;

    const float spacing = static_cast<float>(radius);
    const float first = static_cast<float>(yMin) + (pass % 2 == 1 ? spacing * 0.5f : 0.0f);
    bool leftToRight = true;
    for (float y = first;; y += spacing) {
        // The last row is clamped to the top drawn row, so the upper edge is swept even when the
        // spacing does not divide the height. For rows 10 to 100 and a radius of 40, even passes
        // visit 10, 50, 90 and 100, and odd passes 30, 70 and 100.
        const float row = std::min(y, static_cast<float>(yMax));
        const float from = leftToRight ? static_cast<float>(xMin) : static_cast<float>(xMax);
        const float to = leftToRight ? static_cast<float>(xMax) : static_cast<float>(xMin);
        m_targets.push_back(toWorld(from, row));
        m_targets.push_back(toWorld(to, row));
        leftToRight = !leftToRight;
        if (row >= static_cast<float>(yMax)) break;
    }
}
