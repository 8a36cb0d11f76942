#include "platform/assets/TextAsset.h"

#include "platform/reflect/TypeRegistry.h"

namespace Assets {

// Registered so content fields can name it (Handle<TextAsset>) and messages call it by name.
bool RegisterTextAsset() { return Reflect::Register<TextAsset>("TextAsset").Field("m_text", &TextAsset::m_text); }

namespace {
const bool registered = RegisterTextAsset();
}  // namespace

}  // namespace Assets
