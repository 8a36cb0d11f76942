#pragma once
// Base of configuration assets: plain data read from a "kind": "asset" file through the
// type registry. A subclass registers with Reflect::Register<T>("Name").Base<ScriptableObject>()
// and its fields; it needs a public default constructor so the loader can create it.
// Assets are never destroyed by Engine::Destroy; their owner (the catalogue, Resources) frees them.

#include "platform/object/Object.h"

namespace Engine {

class ScriptableObject : public Object {
protected:
    ScriptableObject() = default;
};

}  // namespace Engine
