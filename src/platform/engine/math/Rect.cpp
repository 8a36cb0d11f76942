#include "platform/engine/math/Rect.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {
namespace {

// Authored as {"x": 0, "y": 0, "width": 1, "height": 1} (viewport rects, sprite rects).
const bool registered = Reflect::Register<Rect>("Rect")
                            .Field("x", &Rect::x)
                            .Field("y", &Rect::y)
                            .Field("width", &Rect::width)
                            .Field("height", &Rect::height);

}  // namespace
}  // namespace Engine
