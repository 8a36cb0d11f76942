/*
 * Turns the state of the level scene into trace events, one sample per end-of-frame hook. Sample
 * reads the HUD, the player's chapters and the followed copies, and what it finds goes through
 * Report, which keeps the last written fields per event type and object and writes when they
 * differ. The seen flag in that table ties the steps together: it is cleared before sampling, set
 * by Report, and used afterwards to drop entries that were not met. Copies already gone are the
 * exception and write their closing event directly.
 */
#include "gameplay/LevelTrace.h"

#include "gameplay/BackSand.h"
#include "gameplay/BlandShape.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/Player.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

#include <cmath>

namespace {

using Json = Engine::Trace::Json;

template <class T>
const Engine::GameObject* ObjectOf(const Engine::Handle<T>& component) {
    // The empty handle is checked first, since the object is reached through the component; a null
    // result makes Shown skip the event.
    return component ? &component->GetGameObject() : nullptr;
}

// Both flags are kept because they can differ: an object switched on under a switched-off parent
// gives active true and visible false.
Json ShownFields(const Engine::GameObject& object, std::string_view role) {
    return {{"role", role}, {"active", object.ActiveSelf()}, {"visible", object.ActiveInHierarchy()}};
}

}  // namespace

// Scales, rounds to a whole number and scales back, in double: 1.237 becomes 123.7, then 124, then
// 1.24. Differences that vanish here cause no event, so 0.501 and 0.504 both count as 0.5.
double LevelTrace::Round(float value) {
    // + 0.0 turns a rounded -0 into 0.
    return std::round(static_cast<double>(value) * 100.0) / 100.0 + 0.0;
}

Json LevelTrace::Round(const Engine::Vector3& value) {
    return Json::array({Round(value.x), Round(value.y), Round(value.z)});
}

// A default-made Json is null and so differs from any set of fields, which makes the first call
// for a new entry return true.
bool LevelTrace::Changed(Json& last, const Json& fields) {
    if (fields == last) {
        return false;
    }
    last = fields;
    return true;
}

void LevelTrace::Attach() {
    // The lambda captures this, so the object must stay at the same address for as long as m_hook
    // holds the registration.
    m_hook = Engine::Runtime::Current().AddHook(Engine::FrameStep::EndOfFrame, [this] { Sample(); });
}

void LevelTrace::FollowHud(Engine::GameObject& copy, std::string role) {
    if (Engine::Trace::IsActive()) {
        // The path is read now because the object can no longer be asked for it when its last
        // event is written. A copy made while the trace is inactive is not picked up later.
        m_followed.push_back({&copy, copy.Path(), std::move(role), false});
    }
}

void LevelTrace::FollowEffect(Engine::ParticleSystem& copy, std::string role) {
    if (Engine::Trace::IsActive()) {
        m_followed.push_back({&copy.GetGameObject(), copy.GetGameObject().Path(), std::move(role), true});
    }
}

// The three samplers must run between the clearing of the seen flags and the erase at the end; an
// entry none of them touches is forgotten.
void LevelTrace::Sample() {
    if (!Engine::Trace::IsActive()) {
        return;
    }
    for (auto& [key, last] : m_last) last.seen = false;
    if (const CustomUIManager* hud = CustomUIManager::instance.Get()) {
        SampleHud(*hud);
    }
    if (const Player* player = Player::instance.Get()) {
        SamplePlayer(*player);
    }
    SampleFollowed();
    // Objects no longer sampled (a level gone) are reported afresh should they come back.
    std::erase_if(m_last, [](const auto& entry) { return !entry.second.seen; });
}

void LevelTrace::SampleHud(const CustomUIManager& hud) {
    Shown("hud_active", hud.m_objMM.Get(), "start_screen");
    Shown("hud_active", hud.m_objAP.Get(), "play_screen");
    Shown("hud_active", hud.m_objEndScreen.Get(), "end_screen");
    Shown("hud_active", hud.m_objCoins.Get(), "coins");
    Shown("hud_active", hud.m_objHapticOn.Get(), "haptic_on");
    Shown("hud_active", hud.m_objSoundOn.Get(), "sound_on");
    Shown("hud_active", ObjectOf(hud.m_textProg), "percent_text");
    Shown("hud_active", ObjectOf(hud.m_textHelp), "help_text");
    Shown("hud_active", hud.m_handTapTutor.Get(), "hand_tap");
    Shown("hud_active", hud.m_handDrawTutor.Get(), "hand_draw");
    Shown("hud_active", hud.m_handDrawTutor2.Get(), "hand_draw_2");
    if (const Engine::UI::Slider* slider = hud.m_slider.Get()) {
        // The slider itself is the source of the key, while its game object supplies the path.
        Report("progress", *slider, slider->GetGameObject(), {{"value", Round(slider->Value())}});
    }
}

void LevelTrace::SamplePlayer(const Player& player) {
    Effect(player.m_vfxConfetti.Get(), "confetti");
    for (const Player::ChapterInfo& chapter : player.m_listChapters) {
        Shown("level_object", chapter.m_spline.Get(), "spline");
        Shown("level_object", chapter.m_fakeSand.Get(), "fake_sand");
        // The same picture can also turn up as another chapter's m_textureToDisable. Both routes
        // key it by its game object, so one sample reports it once.
        Texture(chapter.m_texture.Get());
        if (const Engine::GameObject* hidden = chapter.m_textureToDisable.Get()) {
            // Usually an earlier chapter's picture: reported as the picture it is.
            if (const auto* texture = hidden->GetComponent<DrawTexture>()) {
                Texture(texture);
            } else {
                Shown("level_object", hidden, "texture_to_disable");
            }
        }
        if (const BlandShape* sand = chapter.m_sand.Get()) {
            Shown("level_object", &sand->GetGameObject(), "sand");
            Report("sand_fill", *sand, sand->GetGameObject(), {{"role", "sand"}, {"percent", Round(sand->Percent())}});
        }
        if (const BackSand* back = chapter.m_backSand.Get()) {
            Shown("level_object", &back->GetGameObject(), "back_sand");
            // Its layers and mound are in its own event: one line per body and frame.
            const auto layer = static_cast<std::size_t>(back->m_index);
            // A negative m_index turns into a huge unsigned value, so this single comparison
            // rejects indexes on both sides of the list. The layer then has no shape and its
            // percentage is written as null.
            const BlandShape* shown = layer < back->m_listShapes.size() ? back->m_listShapes[layer].Get() : nullptr;
            const BlandShape* mound = back->m_smallHill.Get();
            Report("sand_fill", *back, back->GetGameObject(),
                   {{"role", "back_sand"},
                    {"percent", Round(back->GetProgress())},
                    {"layer", back->m_index},
                    {"layer_percent", shown != nullptr ? Json(Round(shown->Percent())) : nullptr},
                    {"mound", mound != nullptr ? Json(Round(mound->Percent())) : nullptr}});
            for (const Engine::Handle<BlandShape>& each : back->m_listShapes) {
                Shown("level_object", ObjectOf(each), "sand_layer");
            }
        }
        if (const Engine::GameObject* stick = chapter.m_stick.Get()) {
            // The position takes part in the comparison, so a dragged stick gives an event in each
            // frame where a rounded coordinate changes, and none while it rests.
            Report("stick", *stick, *stick,
                   {{"active", stick->ActiveSelf()}, {"position", Round(stick->GetTransform().Position())}});
        }
        Effect(chapter.m_vfx.Get(), "pour_stream");
        Effect(chapter.m_vfxStickWash.Get(), "stick_wash");
    }
}

void LevelTrace::SampleFollowed() {
    // The predicate does the reporting as well as the choosing: it is called once per entry, and
    // returning true removes the entry right after its last event, so that event cannot repeat.
    std::erase_if(m_followed, [this](const Followed& followed) {
        const Engine::GameObject* object = followed.object.Get();
        if (object == nullptr) {
            Json fields = {{"object", followed.path}, {"role", followed.role}, {"active", false}, {"visible", false}};
            if (followed.effect) fields["playing"] = false;
            // Written without Report, which needs a living object for its id and path. The
            // matching entry in m_last is not seen in this sample and goes at its end.
            Engine::Trace::Write(followed.effect ? "effect" : "hud_active", std::move(fields));
            return true;
        }
        if (followed.effect) {
            Effect(object->GetComponent<Engine::ParticleSystem>(), followed.role);
        } else {
            Shown("hud_active", object, followed.role);
        }
        return false;
    });
}

void LevelTrace::Shown(std::string_view type, const Engine::GameObject* object, std::string_view role) {
    if (object != nullptr) {
        Report(type, *object, *object, ShownFields(*object, role));
    }
}

void LevelTrace::Texture(const DrawTexture* texture) {
    if (texture == nullptr) {
        return;
    }
    const Engine::GameObject& object = texture->GetGameObject();
    Json fields = ShownFields(object, "texture");
    fields["drawing"] = texture->m_isActive;
    // The game object, not the DrawTexture, is the source, so the key equals the one Shown would
    // use for the same object.
    Report("level_object", object, object, std::move(fields));
}

void LevelTrace::Effect(const Engine::ParticleSystem* effect, std::string_view role) {
    if (effect == nullptr) {
        return;
    }
    Json fields = ShownFields(effect->GetGameObject(), role);
    fields["playing"] = effect->IsPlaying();
    Report("effect", *effect, effect->GetGameObject(), std::move(fields));
}

void LevelTrace::Report(std::string_view type, const Engine::Object& source, const Engine::GameObject& object,
                        Json fields) {
    // The key stores the view of the type, not a copy of the text, so callers must pass strings
    // that outlive the entry, as the literals here do. A new entry starts with null fields and is
    // therefore due at once.
    Last& last = m_last[Key(type, source.InstanceId())];
    // Met again in the same sample (a body two chapters fill): the first report stands.
    if (last.seen) {
        return;
    }
    last.seen = true;
    // The path is added after the comparison, so a renamed or moved object gives no event by
    // itself.
    if (Changed(last.fields, fields)) {
        fields["object"] = object.Path();  // built only for the event: it costs a walk up the tree
        Engine::Trace::Write(type, std::move(fields));
    }
}
