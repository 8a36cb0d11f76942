// The audio service over a throwaway catalogue of clips: the global cooldown, CanPlay, the
// music's cross-fade and clips that do not load.
#include "audio/AudioInstaller.h"
#include "audio/AudioManager.h"
#include "audio/Signals/PlaySoundSignal.h"

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/TempAssets.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zarvo::Core::Utils::Meta::Scripts::Audio;
using AssetsTest::Guid;

// A mono 16-bit WAV file of `frames` samples of a square wave.
std::string Wav(int frames) {
    // Copies the number's bytes in the machine's own order; the WAV format wants the low byte
    // first, so this holds on little-endian machines.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string data;
    // One period is 100 samples, 50 high and 50 low, which is 441 Hz at 44100 samples a second.
    // The cast keeps the bit pattern of -8000, which is how a signed 16-bit sample is stored.
    for (int i = 0; i < frames; ++i) data += u16(static_cast<std::uint16_t>(i % 100 < 50 ? 8000 : -8000));
    // The size after "RIFF" counts what follows it: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples. 88200 is the bytes per second,
    // 44100 samples of 2 bytes.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(44100) +
           u32(88200) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

// The manager's two fields point at the children's sources through the ids 1 and 2. The child
// names matter too: the traced events name their source, so the tests look for "play_one_shot
// Sounds".
constexpr const char* kManagerTemplate = R"({"schema": 1, "kind": "prefab", "root": {
  "name": "AudioManager",
  "components": [{"type": "AudioManager", "fields": {"soundsSource": {"ref": 1}, "musicSource": {"ref": 2}}}],
  "children": [
    {"name": "Sounds", "components": [{"type": "AudioSource", "id": 1}]},
    {"name": "Music", "components": [{"type": "AudioSource", "id": 2}]}
  ]}})";

class AudioManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Clips of two seconds, so a playing one is still playing when a test looks.
        m_assets.Write("audio/long.wav", Wav(88200));
        m_assets.Write("audio/broken.wav", "RIFF, and then nothing a sound file holds");
        m_assets.WriteCatalog({{Guid(1), "Audio/long", "audio_clip", "audio/long.wav"},
                               {Guid(2), "Audio/broken", "audio_clip", "audio/broken.wav"}});
        std::vector<std::string> problems;
        m_loader = std::make_shared<Assets::AddressableLoader>(m_assets.Root(), Assets::Catalog::Read(m_assets.Root(), problems));
        ASSERT_TRUE(problems.empty());
        // The template is read from the text above, so the tests do not depend on the shipped
        // prefab.
        Engine::Loaded<Engine::Prefab> prefab = Engine::ContentLoader().ReadPrefab(kManagerTemplate, "AudioManager.json");
        ASSERT_TRUE(prefab.ok) << (prefab.errors.empty() ? "" : prefab.errors[0]);
        m_template = std::move(prefab.value);
        m_database = std::make_unique<AudioDatabase>();
        // Four entries share one good clip and differ in volume; "loud" lies above 1 to show that
        // the volume is held there, and "broken" points at the file that is no sound.
        m_database->audioClips = {Entry("click", 1, 1.0f), Entry("music", 1, 1.0f), Entry("quiet", 1, 0.4f),
                                  Entry("loud", 1, 1.5f), Entry("broken", 2, 1.0f)};

        DI::SignalBusInstaller::Install(m_container);
        m_container.Bind<Assets::AddressableLoader>().FromInstance(m_loader);
        auto* installer = Engine::GameObject::Create("Installers")->AddComponent<AudioInstaller>();
        // The installer gets plain pointers to the template's root and the database, so the
        // fixture has to keep both alive.
        installer->audioManagerPrefab = &m_template->Root();
        installer->audioDatabase = m_database.get();
        installer->InstallBindings(m_container);
        m_container.Start();
        // The cast from the interface to the concrete class is needed to reach the two sources,
        // which the helpers below read.
        m_manager = dynamic_cast<AudioManager*>(m_container.Resolve<IAudioManager>().get());
        ASSERT_NE(m_manager, nullptr);
        // Set last, so that events from the setup are not recorded. The listener captures the
        // fixture, which is why TearDown puts the previous one back before the fixture goes.
        m_previous = Engine::Trace::SetListener([this](const Engine::Trace::Json& e) {
            if (e["type"] == "audio") m_events.push_back(e["action"].get<std::string>() + " " + e["source"].get<std::string>());
        });
    }
    void TearDown() override { Engine::Trace::SetListener(m_previous); }

    static AudioConfig Entry(std::string name, int guid, float volume) {
        AudioConfig config;
        config.audioClipName = std::move(name);
        config.audioClip.m_AssetGUID = Guid(guid);
        config.volume = volume;
        return config;
    }
    Engine::AudioSource& Music() const { return *m_manager->musicSource.Get(); }
    Engine::AudioSource& Sounds() const { return *m_manager->soundsSource.Get(); }
    // Matches the whole "action source" string, so a one-shot on another source is not counted.
    long Count(const std::string& event) const { return std::count(m_events.begin(), m_events.end(), event); }
    // Frames until the music source has stopped changing its volume (at most `limit`).
    void RunUntilFaded(int limit = 400) {
        // A frame that adds no audio event while the music plays counts as the end of the fade.
        // The first three frames are never taken as the end, since a fade may not have started
        // yet. Reaching the limit returns without a failure, so the callers check the music
        // themselves.
        for (int i = 0; i < limit; ++i) {
            const std::size_t before = m_events.size();
            m_runtime.Frame();
            if (Music().IsPlaying() && m_events.size() == before && i > 2) return;
        }
    }

    // Members are destroyed in reverse order, so the container goes before the database, template
    // and loader it was given, and the runtime goes last.
    Engine::Runtime m_runtime;
    AssetsTest::TempAssets m_assets;
    std::shared_ptr<Assets::AddressableLoader> m_loader;
    std::unique_ptr<Engine::Prefab> m_template;
    std::unique_ptr<AudioDatabase> m_database;
    DI::Container m_container;
    AudioManager* m_manager = nullptr;
    std::vector<std::string> m_events;
    Engine::Trace::Listener m_previous;
};

TEST_F(AudioManagerTest, ACooldownBlocksEverySoundForItsTimeAndZeroBlocksNothing) {
    struct Case {
        float cooldown;
        long playedInHalfASecond;  // of a request every 0.1 s, the first included
    };
    // Requests come at 0, 0.1, 0.2, 0.3 and 0.4 s. With a cooldown of 0.5 only the first plays;
    // with 0 all five do.
    for (const Case c : {Case{0.5f, 1}, Case{0.0f, 5}}) {
        m_events.clear();
        for (int request = 0; request < 5; ++request) {
            // A signal and a call ask alike; the name does not matter to the cooldown.
            if (request % 2 == 0) {
                m_container.Resolve<DI::SignalBus>()->Fire(Signals::PlaySoundSignal{"click", 1.0f, c.cooldown});
            } else {
                m_manager->PlaySound(request == 1 ? "music" : "click", 1.0f, c.cooldown);
            }
            // Six frames of 1/60 s make the 0.1 s between requests.
            m_runtime.RunFrames(6);
        }
        EXPECT_EQ(Count("play_one_shot Sounds"), c.playedInHalfASecond) << "cooldown " << c.cooldown;
        // This brings the time to 0.6 s after the first request but only 0.2 s after the last
        // refused one. The sound below therefore plays only if a refused request does not start
        // the cooldown anew.
        m_runtime.RunFrames(6);
        // A cooldown of 0 leaves nothing behind that could block the next case's first request.
        m_manager->PlaySound("click", 1.0f, 0.0f);
        m_runtime.RunFrames(2);
        EXPECT_EQ(Count("play_one_shot Sounds"), c.playedInHalfASecond + 1) << "after the cooldown " << c.cooldown;
    }
}

TEST_F(AudioManagerTest, CanPlayFalseStartsNothingAndLeavesTheMusicPlaying) {
    m_manager->PlayMusic("music");
    RunUntilFaded();
    ASSERT_TRUE(Music().IsPlaying());
    // Drops the fade's own events, so anything recorded from here on was started despite the
    // switch.
    m_events.clear();
    m_manager->SetCanPlay(false);
    m_manager->PlaySound("click");
    m_manager->PlayMusic("quiet");
    m_container.Resolve<DI::SignalBus>()->Fire(Signals::PlaySoundSignal{"click"});
    m_runtime.RunFrames(30);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(m_events.empty()) << m_events.front();
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FALSE(Sounds().IsPlaying());
    // Had "quiet" been accepted, its fade would have moved the volume away from 1 within the 30
    // frames.
    EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
}

TEST_F(AudioManagerTest, ASecondTrackMidFadeContinuesFromTheCurrentVolume) {
    m_manager->PlayMusic("music");
    RunUntilFaded();
    m_manager->PlayMusic("quiet");
    // The volume moves by one unit a second, so 20 frames take it down by about a third: well
    // inside the fade-out, as the two assertions below require.
    m_runtime.RunFrames(20);
    const float reached = Music().Volume();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    // The clip is loaded: the new fade takes its first step at once, down from where the first stopped.
    m_manager->PlayMusic("loud");
    // Read with no frame run since PlayMusic, so this sees the step taken inside the call. A fade
    // that started again from full volume or from 0 would miss the value.
    EXPECT_NEAR(Music().Volume(), reached - Engine::Time::UnscaledDeltaTime(), 1e-4f);
    std::vector<float> volumes{Music().Volume()};
    // Enough for the whole fade: roughly 40 frames from about two thirds down to 0, then 60 up to
    // 1.
    for (int i = 0; i < 200; ++i) {
        m_runtime.Frame();
        volumes.push_back(Music().Volume());
    }
    // One frame's step at a time, down to 0, then up again.
    for (std::size_t i = 1; i < volumes.size() && volumes[i] < volumes[i - 1] + 1e-6f; ++i) {
        EXPECT_NEAR(volumes[i - 1] - volumes[i], std::min(volumes[i - 1], Engine::Time::UnscaledDeltaTime()), 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(volumes.back(), 1.0f);
}

TEST_F(AudioManagerTest, AFadeReachesItsTargetHeldToOneAndDoesNotStallWhenTimeStands) {
    struct Case {
        const char* name;
        float timeScale;
        float lowest;
        float highest;
    };
    // A rising fade may pass its target by up to one frame's step, so "quiet" may end between 0.4
    // and about 0.417. "loud" asks for 1.5 and has to end at exactly 1.
    const float step = static_cast<float>(1.0 / 60.0);
    for (const Case c : {Case{"quiet", 1.0f, 0.4f, 0.4f + step}, Case{"loud", 1.0f, 1.0f, 1.0f},
                         Case{"quiet", 0.0f, 0.4f, 0.4f + step}}) {
        // At scale 0 the scaled clock stands still, so the fade completes only if it runs on
        // unscaled time.
        Engine::Time::SetTimeScale(c.timeScale);
        auto factory = m_container.Resolve<Commands::ChangeMusicCommand::Factory>();
        const AudioConfig* entry = m_database->GetSoundByName(c.name);
        // The command is made through its factory, not through the manager, so the test can listen
        // for its completion and count it.
        std::shared_ptr<Commands::ChangeMusicCommand> command = factory->Create(m_manager->musicSource, *entry);
        int completed = 0;
        bool result = false;
        Rx::Subscription done = command->Completed().Add([&](Zarvo::Core::Commands::ICommand&, bool r) {
            ++completed;
            result = r;
        });
        // Starting from silence leaves only the rise to run; 150 frames are 2.5 s, more than the
        // one second that a rise to full volume takes.
        Music().SetVolume(0.0f);
        command->Execute();
        m_runtime.RunFrames(150);
        EXPECT_EQ(completed, 1) << c.name << " at time scale " << c.timeScale;
        EXPECT_TRUE(result);
        EXPECT_GE(Music().Volume(), c.lowest) << c.name;
        EXPECT_LE(Music().Volume(), c.highest) << c.name;
    }
    // The scale is global state; left at the last case's 0 it could stop scaled time in a later
    // test.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioManagerTest, AClipThatFailsToLoadCompletesFalseAndBlocksNothingLater) {
    auto sounds = m_container.Resolve<Commands::PlaySoundCommand::Factory>();
    std::shared_ptr<Commands::PlaySoundCommand> command =
        sounds->Create(m_manager->soundsSource, *m_database->GetSoundByName("broken"), 1.0f);
    std::vector<bool> results;
    Rx::Subscription done = command->Completed().Add([&](Zarvo::Core::Commands::ICommand&, bool r) { results.push_back(r); });
    command->Execute();
    // The same broken clip through the manager, whose music must not stay stuck on it when a good
    // track is asked for below.
    m_manager->PlayMusic("broken");
    m_runtime.RunFrames(3);
    // Compares the whole list, so a second completion fails the test as much as a true one.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(command->IsCompleted());

    m_manager->PlaySound("click");
    m_manager->PlayMusic("music");
    RunUntilFaded();
    // Only "click" counts: the broken sound must not have reached the source.
    EXPECT_EQ(Count("play_one_shot Sounds"), 1);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
}

}  // namespace
