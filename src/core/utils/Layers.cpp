/*
 * Resolves layer names to numbers through a template instantiated per name, so each name has its
 * own cached static, and moves whole hierarchies to a layer by recursion.
 */
#include "core/utils/Layers.h"

#include "platform/engine/scene/GameObject.h"

namespace {

// One lookup per name, on first use.
template <const std::string_view& Name>
int Index() {
    static const int index = Engine::Layers::AddOrGet(Name);
    return index;
}

}  // namespace

int Layers::DEFAULT_INDEX() { return Index<DEFAULT>(); }
int Layers::UI_INDEX() { return Index<UI>(); }
int Layers::UI3D_INDEX() { return Index<UI3D>(); }
int Layers::BOMB_INDEX() { return Index<BOMB>(); }
int Layers::FLY_ITEM_INDEX() { return Index<FLY_ITEM>(); }
int Layers::HOURGLASS_INDEX() { return Index<HOURGLASS>(); }
int Layers::HOURGLASS_BALL_INDEX() { return Index<HOURGLASS_BALL>(); }

void Layers::SetLayerOnAll(Engine::GameObject& obj, int layer) {
    // Checked before the first write, so a bad layer never leaves a hierarchy half changed.
    if (layer < 0 || layer >= 32) return;
    obj.SetLayer(layer);
    for (const auto& child : obj.Children()) SetLayerOnAll(*child, layer);
}
