/*
 * Keeps the camera and environment object in step with the module's visibility, through
 * ApplyState. A derived class that overrides OnInit, OnShow or OnHide must call the version here,
 * as ModuleWithArgs does, or both objects keep their previous state.
 */
#include "meta/core/modules/Module.h"

#include "platform/di/Context.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::Modules {
namespace {

const bool registered = Reflect::Register<Module>("Module")
                            .Base<BaseModule>()
                            .Field("_camera", &Module::_camera)
                            .Field("_environment", &Module::_environment)
                            .Inject("Context", &Module::m_context, {}, true);

}  // namespace

Engine::Camera* Module::Camera() const { return _camera.Get(); }
Engine::GameObject* Module::Environment() const { return _environment.Get(); }

// Applied at init too, so a camera left enabled in the template goes dark when the module starts
// hidden.
void Module::OnInit() { ApplyState(IsShowed().Value()); }
void Module::OnShow() { ApplyState(true); }
void Module::OnHide() { ApplyState(false); }

void Module::ApplyState(bool isShowed) {
    if (Engine::Camera* camera = _camera.Get()) camera->SetEnabled(isShowed);
    if (Engine::GameObject* environment = _environment.Get()) environment->SetActive(isShowed);
}

}  // namespace Zarvo::Meta::Core::Modules
