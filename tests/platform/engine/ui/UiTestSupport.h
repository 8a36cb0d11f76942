/*
 * Works on whichever runtime is current: LoadUi reads objects into its active scene and Find
 * searches that scene's roots, so a test must construct a Runtime before calling either. A test
 * then usually runs a frame, so that layout has happened, and compares places through Near, which
 * tolerates rounding. ScriptedPointer stands in as an input backend, and TraceRecorder takes over
 * the trace listener for as long as it lives.
 */
#pragma once
// Shared by the UI tests: a runtime with a known screen, UI built from scene JSON (so the
// registered field names are exercised), objects found by path, and a pointer that plays
// one batch of events per frame.

#include "platform/data/Trace.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI::Testing {

// The expected places in the tests rest on these defaults. The centre is (540, 960), so an
// unscaled 400 x 40 element there spans x 340 to 740 and y 940 to 980.
inline RuntimeOptions PortraitScreen(int width = 1080, int height = 1920) {
    RuntimeOptions options;
    options.device.screenWidth = width;
    options.device.screenHeight = height;
    return options;
}

// "Canvas/Panel/Button": the first root of that name, then the path below it.
inline GameObject* Find(std::string_view path) {
    const std::size_t slash = path.find('/');
    // Without a slash, find gives npos and substr(0, npos) is the whole path, so a bare root name
    // works too.
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : Runtime::Current().ActiveScene().GetRootGameObjects()) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // The first root with the right name settles the result: if the rest of the path is not
        // below it, the answer is null, and a later root of the same name is not tried.
        Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->GetGameObject() : nullptr;
    }
    return nullptr;
}

template <class T>
T* FindComponent(std::string_view path) {
    // A path that leads nowhere gives null here too, so a caller needs just one check for a
    // missing object.
    GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

// `objects` is the body of the scene's "objects" array.
inline ::testing::AssertionResult LoadUi(const std::string& objects) {
    // The caller passes the objects separated by commas and without the enclosing brackets, which
    // are added here.
    const std::string json = R"({"schema": 1, "kind": "scene", "objects": [)" + objects + "]}";
    const LoadResult loaded = ContentLoader().ReadScene(json, "scenes/Ui.json", Runtime::Current().ActiveScene());
    if (loaded.ok) return ::testing::AssertionSuccess();
    // The loader's own messages become the failure text, so a mistake in a test's JSON is
    // explained where ASSERT_TRUE fails.
    return ::testing::AssertionFailure() << loaded.Joined();
}

inline ::testing::AssertionResult Near(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
    // Each of the four numbers may be off by eps, the limit included. A NaN fails, since comparing
    // it is never true.
    if (Mathf::Abs(actual.x - expected.x) <= eps && Mathf::Abs(actual.y - expected.y) <= eps &&
        Mathf::Abs(actual.width - expected.width) <= eps && Mathf::Abs(actual.height - expected.height) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") is not near (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float eps = 1e-3f) {
    if (Vector2::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not near (" << expected.x
                                         << ", " << expected.y << ")";
}

// Each Poll delivers the next queued batch; an empty queue delivers nothing.
class ScriptedPointer : public InputBackend {
public:
    void Poll(long long, double, std::vector<InputEvent>& out) override {
        // With nothing queued, out is left as it is. Otherwise the batch is appended, which keeps
        // events already in out.
        if (m_frames.empty()) return;
        out.insert(out.end(), m_frames.front().begin(), m_frames.front().end());
        m_frames.pop_front();
    }

    // Batches are delivered in the order queued, one to a Poll, so a press and a release queued
    // apart arrive in different polls. An empty batch still uses up one Poll, which makes it a way
    // to wait.
    void Queue(std::vector<InputEvent> frame) { m_frames.push_back(std::move(frame)); }

    static InputEvent Down(Vector2 p) { return {InputEvent::Type::PointerDown, p, KeyCode::None}; }
    static InputEvent Move(Vector2 p) { return {InputEvent::Type::PointerMove, p, KeyCode::None}; }
    static InputEvent Up(Vector2 p) { return {InputEvent::Type::PointerUp, p, KeyCode::None}; }

private:
    std::deque<std::vector<InputEvent>> m_frames;
};

// Collects the trace events of one type while it lives.
class TraceRecorder {
public:
    // Installing the listener returns the one it replaces, which is kept for the destructor.
    // Events are not passed on to that one, so it hears nothing while this recorder lives.
    explicit TraceRecorder(std::string type)
        : m_type(std::move(type)), m_previous(Trace::SetListener([this](const Trace::Json& e) {
              if (e["type"] == m_type) m_events.push_back(e);
          })) {}
    // Puts the earlier listener back, so nested recorders must end in the reverse order of their
    // creation, as local variables do.
    ~TraceRecorder() { Trace::SetListener(std::move(m_previous)); }
    // The installed listener holds this object's address, so a copy would not be the one receiving
    // events, and its destructor would restore the old listener too early.
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    const std::vector<Trace::Json>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

private:
    // Members are initialised in this order. m_previous comes last because initialising it
    // installs the listener, which uses m_type and m_events.
    std::string m_type;
    std::vector<Trace::Json> m_events;
    Trace::Listener m_previous;
};

}  // namespace Engine::UI::Testing
