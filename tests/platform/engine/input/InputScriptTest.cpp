/*
 * Plays scripted pointer and key events through a Runtime and checks what a game would see in each
 * frame. A JSON text is parsed into a script, installed as the runtime's input backend, and
 * stepped with Frame(), after which the input state is read back. Frames count from 1, so the
 * first Frame() call plays the events of frame 1. The last test feeds the parser bad scripts and
 * checks that the message names the event and the problem.
 */
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Engine::InputScript;

// A script that fails to parse is reported here with the parser's message, but the test goes on
// and the caller gets a null pointer.
std::shared_ptr<InputScript> Parse(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, "script.json", error);
    EXPECT_TRUE(script) << error;
    return std::shared_ptr<InputScript>(std::move(script));
}

struct Observed {
    bool down, held, up;
};

// Reads whichever Runtime is current, so one must be alive; the values are those of the last
// Frame() call.
Observed Observe() {
    const auto& in = Engine::Runtime::Current().GetInput();
    return {in.PointerDown(), in.PointerHeld(), in.PointerUp()};
}

TEST(InputScript, DownAndUpInOneFrameHoldForThatFrameAndReleaseInTheNext) {
    Engine::Runtime runtime;
    runtime.SetInputBackend(Parse(R"({"schema":1,"events":[
        {"frame":2,"type":"down","x":10,"y":20},{"frame":2,"type":"up","x":12,"y":22}]})"));
    runtime.Frame();
    Observed f1 = Observe();
    EXPECT_FALSE(f1.down || f1.held || f1.up);
    runtime.Frame();
    Observed f2 = Observe();
    // The release is held back a frame so that a tap shorter than a frame is still seen as held
    // once. The position isn't held back: it is already that of the "up" event.
    EXPECT_TRUE(f2.down && f2.held && !f2.up);
    EXPECT_EQ(runtime.GetInput().PointerPosition(), Engine::Vector2(12, 22));
    runtime.Frame();
    Observed f3 = Observe();
    EXPECT_TRUE(f3.up && !f3.down && !f3.held);
    runtime.Frame();
    Observed f4 = Observe();
    EXPECT_FALSE(f4.down || f4.held || f4.up);
    // All events are played and the delayed release has been delivered, so the script has nothing
    // left.
    EXPECT_TRUE(runtime.GetInputBackend()->Finished());
}

TEST(InputScript, DownAndUpInLaterFramesHoldInBetween) {
    Engine::Runtime runtime;  // 1/60 s frames: 0.05 s is reached in frame 3
    // This script is a bare list of events, without the object and "schema" of the one above; both
    // forms are accepted. It also mixes events placed by frame with one placed by time.
    runtime.SetInputBackend(Parse(R"([{"frame":1,"type":"down","x":1,"y":1},
        {"time":0.05,"type":"move","x":5,"y":6},{"frame":4,"type":"up","x":5,"y":6},
        {"frame":4,"type":"key_down","key":"V"},{"frame":5,"type":"key_up","key":"V"}])"));
    // One row per frame, as down, held, up. "Down" is true in the first frame only, though the
    // pointer stays held until the release in frame 4.
    const Observed expected[] = {{true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}};
    for (int frame = 1; frame <= 4; ++frame) {
        runtime.Frame();
        Observed o = Observe();
        EXPECT_EQ(o.down, expected[frame - 1].down) << "frame " << frame;
        EXPECT_EQ(o.held, expected[frame - 1].held) << "frame " << frame;
        EXPECT_EQ(o.up, expected[frame - 1].up) << "frame " << frame;
        // Frame 2 has no event, so the pointer stays where frame 1 put it.
        if (frame == 2) {
            EXPECT_EQ(runtime.GetInput().PointerPosition(), Engine::Vector2(1, 1));
        }
        if (frame == 3) {
            EXPECT_EQ(runtime.GetInput().PointerPosition(), Engine::Vector2(5, 6));
        }
    }
    // The loop ended on frame 4, where the key goes down, so its state can be read before the next
    // Frame() replaces it.
    EXPECT_TRUE(runtime.GetInput().KeyDown(Engine::KeyCode::V));
    runtime.Frame();
    EXPECT_TRUE(runtime.GetInput().KeyUp(Engine::KeyCode::V));
    EXPECT_FALSE(runtime.GetInput().KeyHeld(Engine::KeyCode::V));
}

TEST(InputScript, MalformedScriptsNameTheEventAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{", "script.json: malformed JSON at line 1, column 2"},
        {R"({"schema":1})", "expected an \"events\" list"},
        {R"([{"type":"down","x":1,"y":1}])", "event 0: needs exactly one of \"frame\" and \"time\""},
        {R"([{"frame":0,"type":"down","x":1,"y":1}])", "event 0: \"frame\" must be a whole number from 1"},
        {R"([{"frame":1,"type":"tap","x":1,"y":1}])", "event 0: unknown type \"tap\""},
        {R"([{"frame":1,"type":"down","x":1}])", "a pointer event needs numbers \"x\" and \"y\""},
        {R"([{"frame":1,"type":"key_down","key":"Hyper"}])", "unknown key \"Hyper\""},
        {R"([{"frame":1,"type":"down","x":1e300,"y":1}])", "event 0: \"x\" is 1e+300, beyond the range of a screen position"},
        {R"([{"frame":1,"type":"down","x":1,"y":-1e39}])", "\"y\" is -1e+39, beyond"},
        {R"([{"frame":18446744073709551615,"type":"down","x":1,"y":1}])", "\"frame\" must be a whole number from 1"},
        {R"([{"frame":3,"type":"move","x":1,"y":1},{"frame":2,"type":"up","x":1,"y":1}])",
         "event 1: goes back in time"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "script.json", error)) << c.text;
        // Looks for a part of the message only, so cases can leave out the file name. Event
        // numbers count from 0: "event 1" is the second in the list.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
