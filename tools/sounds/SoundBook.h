#pragma once
// The game's sounds, synthesised: mono, 22050 Hz, 16-bit. The same build makes the same
// samples (noise comes from a fixed-seed generator of our own, not the library's).

#include "platform/audio/AudioClip.h"

namespace Tools::SoundBook {

constexpr int kFrequency = 22050;

Engine::AudioSamples Pour();      // 0.5 s of sand running, soft at both ends so copies overlap
Engine::AudioSamples Scratch();   // 0.3 s of a stick scratching sand
Engine::AudioSamples Praise();    // a rising three-note chime
Engine::AudioSamples Coins();     // two bright pings
Engine::AudioSamples LevelEnd();  // a four-note jingle
Engine::AudioSamples Music();     // a 4 s loop that ends where it starts

}  // namespace Tools::SoundBook
