/*
 * Ties a module's registration to the life of its container, with m_registered making sure that
 * removal follows only a registration that was attempted.
 */
#include "meta/core/modules/Registrator.h"

#include "meta/core/modules/ModulesController.h"
#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::Modules {
namespace {

const bool registered = Reflect::Register<Registrator>("Registrator")
                            .Inject("m_container", &Registrator::m_container)
                            .Inject("m_controller", &Registrator::m_controller);

}  // namespace

void Registrator::Initialize() {
    if (!m_controller || !m_container) return;
    m_controller->AddModuleFromContainer(*m_container);
    m_registered = true;
}

void Registrator::Dispose() {
    // The flag is cleared before removal, so a second Dispose, or one after an Initialize that
    // lacked its services, does nothing.
    if (!m_registered) return;
    m_registered = false;
    m_controller->RemoveModule(*m_container);
}

}  // namespace Zarvo::Meta::Core::Modules
