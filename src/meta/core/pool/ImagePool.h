#pragma once
// A pool of UI images, copies of its prototype; content writes it as {"m_proto": <image>}.

#include "meta/core/pool/ComponentPool.h"
#include "platform/engine/ui/Image.h"

namespace Zarvo::Meta::Core::Pool {

class ImagePool : public ComponentPool<Engine::UI::Image> {};

}  // namespace Zarvo::Meta::Core::Pool
