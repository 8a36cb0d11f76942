/*
 * Registers the widget during static initialisation, exposing its animator by name so a template
 * can set it.
 */
#include "ui/UIAnimatedWidget.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered =
    Reflect::Register<UIAnimatedWidget>("UIAnimatedWidget").Field("m_uiPanelAnimator", &UIAnimatedWidget::m_uiPanelAnimator);

}  // namespace
