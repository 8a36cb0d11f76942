#pragma once
// Scene-wide drawing settings the renderer reads each frame: the skybox material. Like the
// shader globals they live for the process, not per scene; Reset forgets them (a fresh run,
// tests). Main thread only.

namespace Engine {

class Material;

class RenderSettings {
public:
    // Held by handle: reads null once the material is gone. Null draws no skybox.
    static Material* Skybox();
    static void SetSkybox(Material* material);

    static void Reset();
};

}  // namespace Engine
