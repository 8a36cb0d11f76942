// The loopback mix: what a headless run plays is rendered from game time, sample for sample.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"

#include "platform/assets/TempAssets.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace {

constexpr int kFrameSamples = Engine::AudioOutput::kFrequency / 60;  // 735 at the default 1/60 s
constexpr double kTone = 441.0;                                      // 100 samples a period

// Half a second of a 441 Hz sine at half scale.
std::unique_ptr<Engine::AudioClip> Tone() {
    // Only the frequency and the samples are filled in; the channel count keeps the struct's
    // default. Half a second is 30 frames of game time, so the tone can't run out by itself during
    // the 10 frames the loopback test plays.
    Engine::AudioSamples data;
    data.frequency = Engine::AudioOutput::kFrequency;
    for (int i = 0; i < data.frequency / 2; ++i) {
        data.samples.push_back(static_cast<std::int16_t>(
            std::lround(16384.0 * std::sin(2.0 * std::numbers::pi * kTone * i / data.frequency))));
    }
    auto clip = std::make_unique<Engine::AudioClip>(std::move(data));
    // The trace events are checked against this name.
    clip->SetName("tone");
    return clip;
}

// The left channel of a stereo run of samples.
std::vector<int> Left(const std::vector<std::int16_t>& stereo, std::size_t fromFrame, std::size_t frames) {
    std::vector<int> left;
    // The second condition ends the run at the buffer's end, so a range past it gives fewer values
    // instead of reading outside.
    for (std::size_t i = fromFrame; i < fromFrame + frames && 2 * i < stereo.size(); ++i) left.push_back(stereo[2 * i]);
    return left;
}

TEST(AudioOutputTest, TheLoopbackFileHoldsSilenceUntilThePlayAndTheToneAfterIt) {
    AssetsTest::TempAssets folder;
    const auto wav = folder.Root() / "mix.wav";
    Engine::Runtime runtime;
    std::string error;
    std::unique_ptr<Engine::AudioOutput> output = Engine::AudioOutput::OpenLoopback(wav, error);
    ASSERT_NE(output, nullptr) << error;
    std::unique_ptr<Engine::AudioClip> tone = Tone();
    Engine::GameObject* object = Engine::GameObject::Create("Speaker");
    object->AddComponent<Engine::AudioListener>();
    auto* source = object->AddComponent<Engine::AudioSource>();
    // The source gets a bare pointer, so `tone` has to outlive the frames that play it.
    source->SetClip(tone.get());
    std::vector<Engine::Trace::Json> events;
    // The listener writes into the local `events`, which is why the previous one is put back
    // before this test ends.
    Engine::Trace::Listener previous = Engine::Trace::SetListener([&](const Engine::Trace::Json& e) {
        if (e["type"] == "audio") events.push_back(e);
    });

    runtime.RunFrames(3);
    source->Play();
    runtime.RunFrames(10);
    source->Stop();
    runtime.RunFrames(2);
    Engine::Trace::SetListener(previous);
    // The file is read back only once the output is gone, so whatever it writes on closing is
    // among the bytes.
    output.reset();

    std::ifstream file(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Engine::AudioSamples mix;
    ASSERT_TRUE(Engine::AudioClip::Decode(bytes, mix, error)) << error;
    EXPECT_EQ(mix.channels, 2);
    EXPECT_EQ(mix.frequency, Engine::AudioOutput::kFrequency);
    // The three runs make 3 + 10 + 2 = 15 frames, and each sample moment holds a left and a right
    // value: 2 * 15 * 735 = 22050.
    ASSERT_EQ(mix.samples.size(), 2u * 15 * kFrameSamples);

    for (int s : Left(mix.samples, 0, 3 * kFrameSamples)) ASSERT_EQ(s, 0) << "silence before the play";
    // The tone starts with the fourth frame's samples: one period every 100 samples, the same
    // amplitude in every period.
    const std::vector<int> played = Left(mix.samples, 3 * kFrameSamples, 10 * kFrameSamples);
    const int peak = *std::max_element(played.begin(), played.end());
    // The clip peaks at 16384, so this bound leaves room for a gain of about a half on the way to
    // the mix.
    EXPECT_GT(peak, 8000);
    int crossings = 0;
    // Zero counts as positive, so a sample of exactly 0 between the two signs makes one crossing,
    // not two. 7350 samples are 73.5 periods, which gives 147 crossings.
    for (std::size_t i = 1; i < played.size(); ++i) crossings += (played[i - 1] < 0) != (played[i] < 0);
    EXPECT_NEAR(crossings, 2 * static_cast<int>(played.size()) / 100, 2);
    // The step of 37 shares no factor with 100, so the comparisons fall on different phases of the
    // wave. A peak of 8192 allows a difference of 163 + 2 = 165.
    for (std::size_t i = 0; i + 100 < played.size(); i += 37) EXPECT_NEAR(played[i], played[i + 100], peak / 50 + 2) << i;
    // The first 64 samples after the stop are left unchecked, so a short tail there doesn't fail
    // the test.
    for (int s : Left(mix.samples, 13 * kFrameSamples + 64, 2 * kFrameSamples - 64)) ASSERT_EQ(s, 0) << "silence after the stop";

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["action"], "play");
    EXPECT_EQ(events[0]["clip"], "tone");
    EXPECT_EQ(events[0]["source"], "Speaker");
    EXPECT_EQ(events[1]["action"], "stop");
}

TEST(AudioOutputTest, NothingIsHeardWithoutAnEnabledListener) {
    Engine::Runtime runtime;
    std::string error;
    // No path is given here; the samples come straight from `Render`.
    std::unique_ptr<Engine::AudioOutput> output = Engine::AudioOutput::OpenLoopback({}, error);
    ASSERT_NE(output, nullptr) << error;
    std::unique_ptr<Engine::AudioClip> tone = Tone();
    auto* source = Engine::GameObject::Create("Speaker")->AddComponent<Engine::AudioSource>();
    source->PlayOneShot(*tone);
    for (int s : output->Render(kFrameSamples)) ASSERT_EQ(s, 0);
    EXPECT_TRUE(source->IsPlaying()) << "the source plays on unheard";
}

TEST(AudioOutputTest, AFileThatHoldsNoSoundDoesNotDecode) {
    Engine::AudioSamples out;
    std::string error;
    // The text begins with the tag of a WAV file, so a check of the first four bytes alone would
    // let it pass.
    EXPECT_FALSE(Engine::AudioClip::Decode(std::string("RIFF, but nothing after"), out, error));
    EXPECT_NE(error.find("not a sound file"), std::string::npos) << error;
}

}  // namespace
