#pragma once
// The root of a UI tree. A root canvas (no enabled canvas above it) in a screen-space mode
// drives its RectTransform to cover the screen: centred on it, sized screen / scale factor,
// scaled by the scale factor (from a CanvasScaler on the same object; 1 without one), so
// world positions under it are screen pixels, origin bottom-left. ScreenSpaceCamera lays out
// and hits like ScreenSpaceOverlay here: the camera only matters to a renderer. A WorldSpace
// canvas keeps its authored rectangle and its graphics take no pointer hits.
//
// Draw order: graphics draw by sorting order (of the nearest canvas with overrideSorting,
// else of the root canvas), then in hierarchy order: parents before children, earlier
// siblings before later ones, so later ones are on top.
//
// Main thread only. Layout: a root canvas lays out its tree when it is enabled and at once
// when one of its settings (render mode, scaler) changes; a change below it (see
// RectTransform.h), a canvas enabled or disabled under or over it, a change to an object above
// it, or a new screen size queues its tree, and one AfterInput hook per runtime lays out the
// queued trees; ForceUpdateCanvases() does it at once. A tree with nothing changed costs
// nothing per frame.

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Runtime.h"

namespace Engine::UI {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool OverrideSorting() const { return m_overrideSorting; }  // nested canvases only
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }

    bool IsRootCanvas() const;
    const Canvas& RootCanvas() const;
    // The sorting order this canvas's graphics draw with.
    int EffectiveSortingOrder() const;
    // Canvas units to screen pixels; from the root canvas.
    float ScaleFactor() const;
    // Null (with an error logged when it wakes) when the object's transform is not one.
    RectTransform* GetRectTransform() const;
    // An enabled root screen-space canvas: it places its own rectangle over the screen.
    bool DrivesItsRect() const;
    // The nearest enabled canvas on `object` or above it when its root canvas is a screen-space
    // one, else null: the UI renderer draws the meshes under such a canvas, the cameras do not.
    static const Canvas* ScreenSpaceCanvasOf(const GameObject& object);

    // Drives the root rectangle (root screen-space canvases) and lays out the whole tree.
    void UpdateLayout();
    // Has the tree of this enabled canvas's root laid out in the next layout step.
    void QueueLayout();
    // The queued trees of the current runtime, now (every tree when the screen size changed).
    static void ForceUpdateCanvases();
    // Layouts of a canvas's tree so far in this process (tests, benchmarks).
    static long long LayoutCount();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayoutRun;

    // UpdateLayout for a canvas known to be a root canvas or not.
    void Layout(bool isRoot);
    // The scale this canvas gives its tree as a root canvas.
    float ScaleFactorAsRoot() const;
    // The current runtime's layout state; null when there is none, unless it is to be made.
    static LayoutRun* CurrentRun(bool make);
    // The layout step of one runtime.
    static void LayOutQueued(LayoutRun& run);
    // Queues the trees a changed transform belongs to or carries.
    static void OnTransformChanged(Transform& changed);

    friend bool RegisterCanvas();

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    bool m_listed = false;  // between OnEnable and OnDisable, in its runtime's list
    bool m_queued = false;
};

}  // namespace Engine::UI
