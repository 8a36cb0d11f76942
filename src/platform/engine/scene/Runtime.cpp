#include "platform/engine/scene/Runtime.h"

#include "platform/data/Debug.h"
#include "platform/data/InstallLayout.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Component.h"

#include <algorithm>

namespace Engine {
namespace {

// Holds plain pointers and owns nothing; each runtime adds itself when constructed and takes
// itself out when destroyed.
std::vector<Runtime*>& RuntimeStack() {
    static std::vector<Runtime*> stack;
    return stack;
}

// A function-local static is built on first use, so static initialisers in other source files can
// register resets whatever order they run in.
std::vector<void (*)()>& RunResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

RuntimeOptions WithDefaults(RuntimeOptions options) {
    if (options.assetsDir.empty()) options.assetsDir = InstallLayout::ContentFolder();
    return options;
}

}  // namespace

// Gives up its own registration before taking the other's id; otherwise the old hook would keep
// running with no handle left to remove it. The self check keeps an assignment to itself from
// unregistering the hook.
FrameHook& FrameHook::operator=(FrameHook&& other) noexcept {
    if (this != &other) {
        Reset();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void FrameHook::Reset() {
    // A handle may outlive the last runtime, and Current() needs a non-empty stack. Id 0 marks a
    // handle that holds nothing, so resetting twice is harmless.
    if (m_id != 0 && Runtime::HasCurrent()) Runtime::Current().RemoveHook(m_id);
    m_id = 0;
}

Runtime::Runtime(RuntimeOptions options)
    : m_options(WithDefaults(std::move(options))),
      m_random(m_options.seed),
      m_scenes(*this, m_options.assetsDir, m_options.buildScenes) {
    // Global values (shader globals) belong to a run, like everything else here.
    for (void (*reset)() : RunResets()) reset();
    m_device = m_options.device;
    m_device.assetsPath = m_options.assetsDir;
    m_device.dataPath = m_options.dataDir;
    m_startClock = m_lastClock = std::chrono::steady_clock::now();
    RuntimeStack().push_back(this);
    Trace::SetClock([this](long long& frame, double& time) {
        frame = m_time.frameCount;
        time = m_time.time;
    });
    if (m_options.wallClockStart) {
        // Unscaled: a time scale of 0 (a pause menu, an ad) must not stop the day.
        DateTime::SetClockOverride([this, start = m_options.wallClockStart->ToUniversalTime()] {
            return start + TimeSpan::FromSeconds(m_time.unscaledTime);
        });
    }

    if (!m_options.dataDir.empty()) {
        std::string error;
        m_preferences = PreferenceStore::Open(m_options.dataDir, error);
        if (!m_preferences) {
            m_preferencesError = error;
            Debug::LogError("Progress and preferences are not saved this run: {}", error);
        }
    }
}

Runtime::~Runtime() {
    // Components hear of the end like any destruction, so they can let go of what they hold.
    m_scenes.NotifyEnd();
    // A hook's function may own FrameHooks that unregister as they die; let them find an empty list.
    std::vector<Hook> hooks;
    hooks.swap(m_hooks);
    hooks.clear();
    m_scenes.FreeAll();
    if (m_preferences) m_preferences->Flush();
    m_preferences.reset();
    if (m_options.wallClockStart) DateTime::SetClockOverride({});
    auto& stack = RuntimeStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (stack.empty()) {
        Trace::SetClock(nullptr);
    } else {
        Runtime* previous = stack.back();
        Trace::SetClock([previous](long long& frame, double& time) {
            frame = previous->m_time.frameCount;
            time = previous->m_time.time;
        });
    }
}

// Requires a live runtime, as back() on an empty stack is undefined; code that may run outside one
// asks HasCurrent() first.
Runtime& Runtime::Current() { return *RuntimeStack().back(); }

bool Runtime::HasCurrent() { return !RuntimeStack().empty(); }

// The constant result lets a static variable's initialiser make the call. The pointer stays
// registered for the life of the process.
bool Runtime::AddRunReset(void (*reset)()) {
    RunResets().push_back(reset);
    return true;
}

void Runtime::SetPreferences(std::unique_ptr<PreferenceStore> store) { m_preferences = std::move(store); }

void Runtime::Frame() {
    AdvanceTime();                          // 1. scaled and real time for this frame
    PollInput();                            // 2. this frame's pointer and key events
    RunHooks(FrameStep::AfterInput);        // 3. background work completes on the main thread
    StartPending();                         // 4. Start() before anything else calls the component
    FixedSteps();                           // 5. physics-rate updates, as many as the time owes
    CallUpdaters(m_updaters, &Component::Update);  // 6. per-frame behaviour
    m_routines.ResumeWaiting(m_time.frameCount, m_time.time, m_time.realtime);  // 7. routines see this frame's updates
    CallUpdaters(m_lateUpdaters, &Component::LateUpdate);  // 8. followers (cameras) after movers
    RunHooks(FrameStep::Animation);         // 9. animators evaluate after behaviour set their parameters
    RunHooks(FrameStep::Tween);             // 10. tweens and frame timers
    RunHooks(FrameStep::Render);            // 11. draw what the frame settled on
    EndFrame();                             // 12. end-of-frame waits, then destruction, so nothing above saw a freed object
}

void Runtime::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) Frame();
}

// Realtime follows the full elapsed time, while the other clocks use a delta capped at
// maximumDeltaTime. With a cap of 0.1 and a time scale of 0.5, a measured stall of 2 s adds 2 to
// realtime, 0.1 to unscaledTime and 0.05 to time.
void Runtime::AdvanceTime() {
    double unscaled = m_options.fixedFrameDelta;
    auto now = std::chrono::steady_clock::now();
    if (unscaled <= 0.0) {
        unscaled = std::chrono::duration<double>(now - m_lastClock).count();
        m_time.realtime = std::chrono::duration<double>(now - m_startClock).count();
    } else {
        m_time.realtime += unscaled;
    }
    m_lastClock = now;
    unscaled = std::min(unscaled, static_cast<double>(m_time.maximumDeltaTime));
    m_time.frameCount += 1;
    m_time.unscaledDeltaTime = static_cast<float>(unscaled);
    m_time.deltaTime = static_cast<float>(unscaled * m_time.timeScale);
    m_time.unscaledTime += unscaled;
    m_time.time += unscaled * m_time.timeScale;
}

void Runtime::PollInput() {
    m_input.BeginFrame();
    if (!m_inputBackend) return;
    m_eventBuffer.clear();
    m_inputBackend->Poll(m_time.frameCount, m_time.realtime, m_eventBuffer);
    for (const auto& e : m_eventBuffer) {
        m_input.Apply(e);
        if (e.type == InputEvent::Type::Pause || e.type == InputEvent::Type::Resume) {
            m_device.background = e.type == InputEvent::Type::Pause;
            SetPaused(m_device.background);
        }
    }
    if (m_input.QuitRequested()) m_device.quitRequested = true;
}

void Runtime::SetPaused(bool paused) {
    if (m_device.paused == paused) return;
    m_device.paused = paused;
    Trace::Write("application_pause", {{"paused", paused}});
    NotifyPause(paused);
}

// Spends the frame's scaled time in whole fixed steps and carries the rest over. With a 0.02 s
// step, a 0.05 s frame runs two steps and leaves about 0.01 s for the next frame. A fixed delta of
// zero or less runs none, which also keeps the loop from never ending.
void Runtime::FixedSteps() {
    m_fixedAccumulator += m_time.deltaTime;
    const float frameDelta = m_time.deltaTime;
    // A small tolerance keeps 0.02 s steps from slipping on float rounding of the frame time.
    while (m_time.fixedDeltaTime > 0.0f && m_fixedAccumulator + 1e-7 >= m_time.fixedDeltaTime) {
        m_fixedAccumulator -= m_time.fixedDeltaTime;
        m_time.fixedTime += m_time.fixedDeltaTime;
        m_time.inFixedStep = true;
        // Code called in a fixed step sees the step length as deltaTime; the frame's own value is
        // put back after each step for the updates that follow.
        m_time.deltaTime = m_time.fixedDeltaTime;
        CallUpdaters(m_fixedUpdaters, &Component::FixedUpdate);
        RunHooks(FrameStep::FixedStep);
        m_time.inFixedStep = false;
        m_time.deltaTime = frameDelta;
    }
}

FrameHook Runtime::AddHook(FrameStep step, std::function<void()> hook) {
    // Ids are unique across runtimes, so a hook outliving its runtime never removes another's.
    static std::uint64_t nextId = 1;
    std::uint64_t id = nextId++;
    m_hooks.push_back({id, step, std::make_shared<std::function<void()>>(std::move(hook)), false});
    return FrameHook(id);
}

// While hooks are running the entry is only marked, because erasing would shift the indices
// RunHooks is walking. The outermost RunHooks drops marked entries when it finishes.
void Runtime::RemoveHook(std::uint64_t id) {
    for (auto& h : m_hooks) {
        if (h.id == id) h.removed = true;
    }
    if (m_hookDepth == 0) std::erase_if(m_hooks, [](const Hook& h) { return h.removed; });
}

void Runtime::RunHooks(FrameStep step) {
    ++m_hookDepth;
    // The count is taken up front, so a hook added during this pass waits for a later one. Entries
    // are reached by index because an addition may reallocate the list.
    const std::size_t count = m_hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_hooks[i].step != step || m_hooks[i].removed) continue;
        auto fn = m_hooks[i].fn;  // the hook may add hooks and move the list
        (*fn)();
    }
    --m_hookDepth;
    if (m_hookDepth == 0) std::erase_if(m_hooks, [](const Hook& h) { return h.removed; });
}

void Runtime::EndFrame() {
    m_routines.ResumeEndOfFrame(m_time.frameCount);
    RunHooks(FrameStep::EndOfFrame);
    DestroyDue();      // delayed destroys whose time has come join this frame's destruction
    FlushDestroyed();  // OnDisable, OnDestroy, then the objects are freed
    m_scenes.ApplyQueued();  // queued loads and unloads, once this frame's dead are gone
}

void Destroy(Object* object, float delay) { Runtime::Current().Destroy(object, delay); }

}  // namespace Engine
