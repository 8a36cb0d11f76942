#pragma once
// Blend factors as shaders take them in their "_BlendSrc"/"_BlendDst"-style properties: the
// numbers are fixed codes content and shaders share, so never renumber them. The names
// register with the type registry in RenderSettings.cpp, so content may give either.

namespace Engine {

enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

}  // namespace Engine
