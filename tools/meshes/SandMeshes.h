#pragma once
// The game's meshes, built in code. The vessel and every sand body share one frame: the
// vessel stands on y = 0 centred on the y axis, its inner floor at kFloor and the top of its
// inner wall at kRim, so they are placed as children at the vessel's origin.
//
// A sand body with N blend shapes is a flat disc at the bottom of its band until its shapes
// raise it: shape k lifts the top from k/N to (k+1)/N of the band, so weights 100 on shapes
// 0..k-1 and w on shape k put a flat top at (k + w/100)/N, its edge along the inner wall.

#include "platform/engine/graphics/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Tools {

class SandMeshes {
public:
    static constexpr float kFloor = 0.04f;      // inner floor (glass bottom thickness)
    static constexpr float kRim = 1.98f;        // top of the inner wall, under the rounded lip
    static constexpr float kThickness = 0.04f;  // glass wall
    static constexpr float kSandGap = 0.01f;    // between sand and glass, against depth fighting

    // The inner wall's radius at height y (kFloor..kRim): a gently bulging jar with a rounded
    // inner floor edge. Concave in y, so a straight chord between two heights stays inside.
    static float InnerRadius(float y);

    // The open glass jar, outside and inside, no blend shapes.
    static std::unique_ptr<Engine::Mesh> Vessel();
    // Sand filling the band [bandStart, bandEnd] (fractions of the inner height) in `stages`
    // blend shapes; `ringsPerStage` rings per stage follow the inner wall.
    static std::unique_ptr<Engine::Mesh> SandBody(const std::string& name, float bandStart, float bandEnd,
                                                  int stages, int ringsPerStage);
    // One layer of sand poured in layers: `tops` are the layers' tops (fractions of the inner
    // height, ascending). Layer i's mesh shows every layer below it full, layer k in submesh k,
    // and its own band, submesh i, rising from their top in `stages` blend shapes; so only the
    // current layer's mesh need show while the others hide.
    static std::unique_ptr<Engine::Mesh> LayeredSand(const std::string& name, const std::vector<float>& tops,
                                                     int layer, int stages, int ringsPerStage);
    // A draw chapter's heap, driven at 100 - p as the picture p fills: 8 blend shapes, the
    // first four filling the whole inner height as in sand_fill_4 and the last four still. So it
    // stands full over the first half of the drawing, under the fake sand that hides at 50 %,
    // and then empties as the picture fills.
    static std::unique_ptr<Engine::Mesh> DrainingSand(const std::string& name);
    // The mound under the stream: a low dome of radius 0.3 on y = 0 whose one shape ("Swell")
    // raises it from 0.03 to 0.2 high.
    static std::unique_ptr<Engine::Mesh> Hill();
    // A round stick 1.5 long with a pointed tip at the origin, pointing down -y.
    static std::unique_ptr<Engine::Mesh> Stick();
    // A 1 x 1 quad in the xy plane centred on the origin, facing -z, uv 0..1.
    static std::unique_ptr<Engine::Mesh> PictureQuad();
    // A reed blade 1 high standing on the origin in the xy plane, facing -z, leaning a little
    // to +x: texture channel 3's x is its sway weight, 0 at the root growing to 1 at the tip.
    static std::unique_ptr<Engine::Mesh> Reed();
};

}  // namespace Tools
