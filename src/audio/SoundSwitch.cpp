/*
 * Keeps one on/off preference and pushes it to an audio manager; Set stores before it applies, so
 * the choice is kept even with a null manager.
 */
#include "audio/SoundSwitch.h"

#include "audio/IAudioManager.h"
#include "platform/engine/scene/PlayerPrefs.h"

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

// A preference that was never stored reads as 1.
bool SoundSwitch::IsOn() { return Engine::PlayerPrefs::GetInt(kPreference, 1) == 1; }

void SoundSwitch::Apply(IAudioManager* audio, bool on) {
    if (audio == nullptr) return;
    if (on) {
        audio->UnMuteSounds();
        audio->UnMuteMusic();
    } else {
        audio->MuteSounds();
        audio->MuteMusic();
    }
}

void SoundSwitch::Set(IAudioManager* audio, bool on) {
    Engine::PlayerPrefs::SetInt(kPreference, on ? 1 : 0);
    Apply(audio, on);
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
