/*
 * Makes images loadable from content by registering their two enums and then the component with
 * its graphic base.
 */
#include "platform/engine/ui/Image.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterImage() {
    // The && chain runs left to right and stops at the first failure, so both enums are registered
    // before the Image fields that use them. The numbers match the enumerator order in Image.h and
    // have to change with it.
    return Reflect::RegisterEnum<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 1}, {"Sliced", 2}}) &&
           Reflect::RegisterEnum<FillMethod>(
               "FillMethod",
               {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}}) &&
           Reflect::Register<Image>("Image")
               .Base<Graphic>()
               .Field("m_sprite", &Image::m_sprite)
               .Field("m_type", &Image::m_type)
               .Field("m_fillMethod", &Image::m_fillMethod)
               .Field("m_fillOrigin", &Image::m_fillOrigin)
               .Field("m_fillClockwise", &Image::m_fillClockwise)
               .Field("m_fillAmount", &Image::m_fillAmount)
               .Field("m_preserveAspect", &Image::m_preserveAspect);
}
namespace {
const bool registered = RegisterImage();
}

}  // namespace Engine::UI
