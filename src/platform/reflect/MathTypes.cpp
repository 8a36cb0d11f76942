// The engine's maths types that content authors field by field rather than as one value.
#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

// Authored as {"x": 0, "y": 0, "width": 1, "height": 1} (viewport rects, sprite rects).
const bool registered = Reflect::Register<Engine::Rect>("Rect")
                            .Field("x", &Engine::Rect::x)
                            .Field("y", &Engine::Rect::y)
                            .Field("width", &Engine::Rect::width)
                            .Field("height", &Engine::Rect::height) &&
                            // Authored as {"center": [x, y, z], "extents": [x, y, z]} (half sizes).
                            Reflect::Register<Engine::Bounds>("Bounds")
                                .Field("center", &Engine::Bounds::center)
                                .Field("extents", &Engine::Bounds::extents);

}  // namespace
