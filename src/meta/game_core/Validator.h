#pragma once
// The game-core module's show validator: the module may always show.

#include "meta/core/modules/ModuleShowValidator.h"

namespace Zarvo::Meta::GameCore {

class Validator final : public Zarvo::Meta::Core::Modules::ModuleShowValidator {
public:
    bool CanShow(const std::shared_ptr<Zarvo::Meta::Core::Modules::BaseModule::AbstractArgs>&) override { return true; }
};

}  // namespace Zarvo::Meta::GameCore
