// Pointer and key state: the "this frame" flags, holding between frames, key names, and
// a backend delivering events through the runtime's poll step.
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::InputEvent;
using Engine::InputState;
using Engine::KeyCode;

// The answers to the three input queries for one key or button in one frame, in the order down,
// held, up. It is an aggregate, so the tables below can write a frame as {true, true, false}, and
// the defaulted comparison checks all three at once.
struct Flags {
    bool down, held, up;
    friend bool operator==(const Flags&, const Flags&) = default;
};

// Lets gtest print the flags as 0 or 1 when a comparison fails, in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

enum class Press { Down, Up };

// Plays each frame's presses on the pointer and on one key; both must report alike.
TEST(InputState, DownHeldAndUpFollowThePresses) {
    // expected[f] is what the queries must answer after frames[f] has been applied. The loop runs
    // over frames and indexes expected without a check, so both lists need the same length.
    struct Case {
        const char* name;
        std::vector<std::vector<Press>> frames;
        std::vector<Flags> expected;
    };
    // Down and up can fall in the same frame. In the third case the release of the first tap is
    // put off to frame 2, where the second tap arrives too, so that frame reads {true, true,
    // true}; the second tap's own release then shows in frame 3.
    const Case cases[] = {
        // Held for the frame of the press, released in the next: both are seen.
        {"down and up in one frame",
         {{Press::Down, Press::Up}, {}, {}},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"down, up and down again in one frame is one press",
         {{Press::Down, Press::Up, Press::Down}, {}, {Press::Up}},
         {{true, true, false}, {false, true, false}, {false, false, true}}},
        {"a one-frame press followed at once by another",
         {{Press::Down, Press::Up}, {Press::Down, Press::Up}, {}, {}},
         {{true, true, false}, {true, true, true}, {false, false, true}, {false, false, false}}},
        {"down, held, up later",
         {{Press::Down}, {}, {}, {Press::Up}, {}},
         {{true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"a repeated down while held is not a new press",
         {{Press::Down}, {Press::Down}, {Press::Up}},
         {{true, true, false}, {false, true, false}, {false, false, true}}},
        {"up without down", {{Press::Up}}, {{false, false, false}}},
        {"released and pressed again in one frame",
         {{Press::Down}, {Press::Up, Press::Down}, {}},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so a key still held at the end of one, as in the last,
        // cannot leak into another.
        InputState state;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            // Needed in frames without events too: in the first case nothing is applied in frame
            // 2, yet down must have cleared and the delayed release must show.
            state.BeginFrame();
            for (Press p : c.frames[f]) {
                InputEvent pointer;
                pointer.type = p == Press::Down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
                // The position only fills the event; nothing in this test reads it back.
                pointer.position = Engine::Vector2(3.0f, static_cast<float>(f));
                state.Apply(pointer);
                InputEvent key;
                key.type = p == Press::Down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                key.key = KeyCode::V;
                state.Apply(key);
            }
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((Flags{state.PointerDown(), state.PointerHeld(), state.PointerUp()}), c.expected[f])
                << c.name << ", pointer, frame " << f + 1;
            EXPECT_EQ((Flags{state.KeyDown(KeyCode::V), state.KeyHeld(KeyCode::V), state.KeyUp(KeyCode::V)}),
                      c.expected[f])
                << c.name << ", key, frame " << f + 1;
            // Other keys are untouched.
            EXPECT_FALSE(state.KeyDown(KeyCode::B) || state.KeyHeld(KeyCode::B) || state.KeyUp(KeyCode::B));
        }
    }
}

// Checks the name table in both directions: samples with fixed spellings first, then a round trip
// over the whole enum.
TEST(InputState, KeysAreFoundByName) {
    const std::pair<const char*, KeyCode> known[] = {
        {"V", KeyCode::V},          {"Space", KeyCode::Space},   {"F11", KeyCode::F11},
        {"Alpha0", KeyCode::Alpha0}, {"Escape", KeyCode::Escape}, {"LeftShift", KeyCode::LeftShift},
    };
    for (const auto& [name, key] : known) {
        EXPECT_EQ(Engine::KeyFromName(name), key) << name;
        EXPECT_EQ(Engine::KeyName(key), name);
    }
    // The lookup is exact: a trailing space makes "Space " unknown, and a miss gives an empty
    // optional, not some default key.
    for (const char* unknown : {"", "Hyper", "F13", "Space "}) {
        EXPECT_FALSE(Engine::KeyFromName(unknown).has_value()) << "'" << unknown << "'";
    }
    // Every key's name leads back to it.
    for (int k = static_cast<int>(KeyCode::A); k < static_cast<int>(KeyCode::Count); ++k) {
        // The cast relies on the enumerators being contiguous from A up to Count; a key placed
        // before A would not be tested. Two keys sharing a name would also fail here, because the
        // lookup can return only one of them.
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(Engine::KeyFromName(Engine::KeyName(key)), key) << Engine::KeyName(key);
    }
}

// Delivers chosen events at chosen frames and remembers which frames it was asked for.
class FakeBackend : public Engine::InputBackend {
public:
    // Keyed by the frame number the runtime passes to Poll, which counts from 1.
    std::map<long long, std::vector<InputEvent>> m_events;
    // Gets one entry per call, so a skipped or repeated poll shows up in the list.
    std::vector<long long> m_polledFrames;

    // Notes the frame even when it has nothing to deliver, and appends to out without clearing it.
    // The events stay in the map, so polling a frame twice would deliver them twice.
    void Poll(long long frame, double, std::vector<InputEvent>& out) override {
        m_polledFrames.push_back(frame);
        auto it = m_events.find(frame);
        if (it != m_events.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
};

// Builds a key event; the other fields keep their defaults.
InputEvent Key(InputEvent::Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

InputEvent Pointer(InputEvent::Type type, float x, float y) {
    InputEvent e;
    e.type = type;
    e.position = Engine::Vector2(x, y);
    return e;
}

// What the game sees through the static queries, in Update and again in LateUpdate.
class InputWatcher : public Engine::Component {
public:
    // One frame's view. sameInLateUpdate starts false, so a LateUpdate that never runs fails the
    // test as well.
    struct Seen {
        Flags key;
        Flags mouse;
        Engine::Vector3 position;
        bool sameInLateUpdate;
    };
    // Grows by one per Update, so with the watcher present from the start, entry f belongs to
    // frame f + 1.
    std::vector<Seen> m_seen;

    void Update() override { m_seen.push_back({KeyNow(), MouseNow(), Engine::Input::MousePosition(), false}); }
    // Needs an Update earlier in the same frame: back() takes the entry that call pushed and would
    // be invalid on an empty list.
    void LateUpdate() override {
        Seen& last = m_seen.back();
        last.sameInLateUpdate = KeyNow() == last.key && MouseNow() == last.mouse;
    }

private:
    static Flags KeyNow() {
        return {Engine::Input::GetKeyDown(KeyCode::Space), Engine::Input::GetKey(KeyCode::Space),
                Engine::Input::GetKeyUp(KeyCode::Space)};
    }
    static Flags MouseNow() {
        return {Engine::Input::GetMouseButtonDown(0), Engine::Input::GetMouseButton(0),
                Engine::Input::GetMouseButtonUp(0)};
    }
};

TEST(InputState, ARuntimeAppliesTheBackendsEventsAtTheStartOfTheirFrame) {
    Engine::Runtime runtime;
    auto backend = std::make_shared<FakeBackend>();
    // Starting at frame 2 leaves frame 1 as a check of the idle state.
    backend->m_events[2] = {Key(InputEvent::Type::KeyDown, KeyCode::Space),
                            Pointer(InputEvent::Type::PointerDown, 10, 20)};
    backend->m_events[3] = {Pointer(InputEvent::Type::PointerMove, 15, 25)};
    backend->m_events[4] = {Key(InputEvent::Type::KeyUp, KeyCode::Space), Pointer(InputEvent::Type::PointerUp, 16, 26)};
    backend->m_events[5] = {Key(InputEvent::Type::KeyDown, KeyCode::Space), Key(InputEvent::Type::KeyUp, KeyCode::Space)};
    runtime.SetInputBackend(backend);
    auto* watcher = Engine::GameObject::Create("W")->AddComponent<InputWatcher>();
    runtime.RunFrames(6);

    EXPECT_EQ(backend->m_polledFrames, (std::vector<long long>{1, 2, 3, 4, 5, 6}));
    const Flags none{false, false, false};
    // A key tapped within frame 5 is held for that frame and released in the next.
    const Flags key[] = {none, {true, true, false}, {false, true, false}, {false, false, true}, {true, true, false},
                         {false, false, true}};
    const Flags mouse[] = {none, {true, true, false}, {false, true, false}, {false, false, true}, none, none};
    // The pointer keeps its last position after the release, so frames 5 and 6 still read (16,
    // 26); z stays 0.
    const Engine::Vector3 position[] = {{0, 0, 0}, {10, 20, 0}, {15, 25, 0}, {16, 26, 0}, {16, 26, 0}, {16, 26, 0}};
    // An assertion that stops the test, because the loop below indexes six entries.
    ASSERT_EQ(watcher->m_seen.size(), 6u);
    for (std::size_t f = 0; f < 6; ++f) {
        const auto& seen = watcher->m_seen[f];
        EXPECT_EQ(seen.key, key[f]) << "frame " << f + 1;
        EXPECT_EQ(seen.mouse, mouse[f]) << "frame " << f + 1;
        EXPECT_EQ(seen.position, position[f]) << "frame " << f + 1;
        EXPECT_TRUE(seen.sameInLateUpdate) << "frame " << f + 1;
    }
    // Only button 0 is the pointer.
    EXPECT_FALSE(Engine::Input::GetMouseButton(1));
}

TEST(InputState, AQuitEventReachesTheDevice) {
    Engine::Runtime runtime;
    auto backend = std::make_shared<FakeBackend>();
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    // Two frames run before the event is due, which shows that the flag is still clear until frame
    // 3 polls it.
    backend->m_events[3] = {quit};
    runtime.SetInputBackend(backend);
    runtime.RunFrames(2);
    EXPECT_FALSE(runtime.GetDevice().quitRequested);
    runtime.Frame();
    EXPECT_TRUE(runtime.GetInput().QuitRequested());
    EXPECT_TRUE(runtime.GetDevice().quitRequested);
}

}  // namespace
