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
// Main thread only. An enabled root canvas lays out its tree in the AfterInput step of each
// frame (picking up screen and scaler changes); ForceUpdateCanvases() does it at once.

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

    // Drives the root rectangle (root screen-space canvases) and lays out the whole tree.
    void UpdateLayout();
    // Every enabled root canvas in the loaded and the kept scenes, now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // UpdateLayout for a canvas known to be a root canvas or not.
    void Layout(bool isRoot);
    // The scale this canvas gives its tree as a root canvas.
    float ScaleFactorAsRoot() const;

    friend bool RegisterCanvas();

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    FrameHook m_layoutHook;
};

}  // namespace Engine::UI
