/*
 * Holds the sizes a child asks of its layout group, read per axis with negative values raised to
 * 0, and reports each change through the object's transform so that the canvas lays out again.
 */
#include "platform/engine/ui/LayoutElement.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Engine::UI {

bool RegisterLayoutElement() {
    return Reflect::Register<LayoutElement>("LayoutElement")
        .Field("m_ignoreLayout", &LayoutElement::m_ignoreLayout)
        .Field("m_minWidth", &LayoutElement::m_minWidth)
        .Field("m_minHeight", &LayoutElement::m_minHeight)
        .Field("m_preferredWidth", &LayoutElement::m_preferredWidth)
        .Field("m_preferredHeight", &LayoutElement::m_preferredHeight)
        .Field("m_flexibleWidth", &LayoutElement::m_flexibleWidth)
        .Field("m_flexibleHeight", &LayoutElement::m_flexibleHeight);
}
namespace {
const bool registered = RegisterLayoutElement();
}

// An unset -1 gives 0, and an axis other than 0 reads the height.
float LayoutElement::Min(int axis) const { return std::max(axis == 0 ? m_minWidth : m_minHeight, 0.0f); }

float LayoutElement::Preferred(int axis) const {
    return std::max(axis == 0 ? m_preferredWidth : m_preferredHeight, 0.0f);
}

float LayoutElement::Flexible(int axis) const { return std::max(axis == 0 ? m_flexibleWidth : m_flexibleHeight, 0.0f); }

// The transform itself is not altered; reporting it as changed is what gets the tree queued.
void LayoutElement::Changed() { GetTransform().ReportChange(); }

}  // namespace Engine::UI
