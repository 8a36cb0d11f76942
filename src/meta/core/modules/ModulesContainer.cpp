/*
 * Keeps one shared entry for each registered module and reaches it through a list and three maps,
 * so a change made to an entry by one path is seen by the others. Adding fills all four; removing
 * starts from the scene's container and clears the entry from all four. Entry pointers handed out
 * stay owned here and must not be used after that entry is removed.
 */
#include "meta/core/modules/ModulesContainer.h"

#include "platform/data/Debug.h"

#include <algorithm>

namespace Zarvo::Meta::Core::Modules {
namespace {

constexpr const char* kModuleClass = "Zarvo.Meta.Core.Modules.Module";
constexpr const char* kContainerClass = "Zarvo.Meta.Core.Modules.Container";

void NotFound(const char* what, std::string_view name) { Engine::Debug::LogError("{} '{}' not found", what, name); }

}  // namespace

Container* ModulesContainer::TryGetContainer(std::string_view name) const {
    auto it = m_moduleNameContainerMap.find(std::string(name));
    return it == m_moduleNameContainerMap.end() ? nullptr : it->second.get();
}

Modules::Module* ModulesContainer::TryGetModule(std::string_view name) const {
    const Container* container = TryGetContainer(name);
    return container != nullptr ? container->Module() : nullptr;
}

Modules::Module* ModulesContainer::GetModule(std::string_view name) const {
    Modules::Module* module = TryGetModule(name);
    if (module == nullptr) NotFound(kModuleClass, name);
    return module;
}

Container* ModulesContainer::GetContainer(std::string_view name) const {
    Container* container = TryGetContainer(name);
    if (container == nullptr) NotFound(kContainerClass, name);
    return container;
}

Container* ModulesContainer::GetContainer(const Modules::Module& module) const {
    auto it = m_moduleContainerMap.find(&module);
    return it == m_moduleContainerMap.end() ? nullptr : it->second.get();
}

Modules::Module* ModulesContainer::GetModule(const DI::Container& container) const {
    auto it = m_sceneContextModules.find(&container);
    // Null for an unknown container, and also for a known one whose module is already destroyed.
    return it == m_sceneContextModules.end() ? nullptr : it->second->Module();
}

Modules::Module* ModulesContainer::GetActiveModule() const {
    for (const auto& container : m_moduleContainers) {
        Modules::Module* module = container->Module();
        if (module != nullptr && module->IsShowed().Value()) return module;
    }
    return nullptr;
}

void ModulesContainer::AddModuleFromContainer(const DI::Container& container, Container moduleContainer) {
    auto entry = std::make_shared<Container>(std::move(moduleContainer));
    Modules::Module* module = entry->Module();
    // Without a module nothing is stored, so a later RemoveContainer for this container finds no
    // entry and returns.
    if (module == nullptr) return;
    m_moduleContainers.push_back(entry);
    m_moduleContainerMap[module] = entry;
    m_moduleNameContainerMap[module->TypeName()] = entry;
    m_sceneContextModules[&container] = entry;
}

void ModulesContainer::RemoveContainer(const DI::Container& container) {
    auto it = m_sceneContextModules.find(&container);
    if (it == m_sceneContextModules.end()) return;
    // Copied before the erase, which destroys the map's own pointer; the steps below still compare
    // against it.
    const std::shared_ptr<Container> entry = it->second;
    m_sceneContextModules.erase(it);
    const auto isEntry = [&entry](const auto& mapped) { return mapped.second == entry; };
    std::erase(m_moduleContainers, entry);
    std::erase_if(m_moduleContainerMap, isEntry);
    // Matching the entry, not the name, spares a namesake: if A and then B register as "Shop", the
    // name leads to B, and removing A leaves it so.
    std::erase_if(m_moduleNameContainerMap, isEntry);
}

}  // namespace Zarvo::Meta::Core::Modules
