#pragma once
// The module proper: logic and state, with an optional camera and environment object that
// are on while the module shows and off while it is hidden.

#include "meta/core/modules/BaseModule.h"
#include "platform/object/Object.h"

#include <memory>

namespace DI {
class Context;
}
namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Zarvo::Meta::Core::Modules {

class Module : public BaseModule {
public:
    std::type_index BaseClass() const override { return typeid(Module); }

    Engine::Camera* Camera() const;
    Engine::GameObject* Environment() const;
    // The scene or object context that holds the module (injected; empty outside any).
    const std::shared_ptr<DI::Context>& Context() const { return m_context; }

    // Set in the template or scene; either may be empty.
    Engine::Handle<Engine::Camera> _camera;
    Engine::Handle<Engine::GameObject> _environment;
    std::shared_ptr<DI::Context> m_context;

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    void ApplyState(bool isShowed);
};

// A module shown with arguments of class T: Args holds them while it shows.
template <class T>
class ModuleWithArgs : public Module {
public:
    const std::shared_ptr<T>& Args() const { return m_args; }
    void SetArgs(std::shared_ptr<T> args) { m_args = std::move(args); }

protected:
    void OnShow() override {
        Module::OnShow();
        m_args = std::dynamic_pointer_cast<T>(BaseArgs());
    }
    void OnHide() override {
        m_args.reset();
        Module::OnHide();
    }
    bool AcceptsArgs(const std::shared_ptr<AbstractArgs>& args) const override {
        return ArgsAre<T>(args, TypeName());
    }

private:
    std::shared_ptr<T> m_args;
};

}  // namespace Zarvo::Meta::Core::Modules
