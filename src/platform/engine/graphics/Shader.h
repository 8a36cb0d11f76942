#pragma once
// Shader property names and the values every material sees: global floats, ints, colours,
// vectors and textures, and global keywords. A renderer reads a material's own value first
// and the global one when the material has none. Property ids from PropertyToID are fixed for
// the process; globals live for the process too (ResetGlobals forgets them). Main thread only.

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

#include <string>
#include <string_view>

namespace Engine {

class Texture2D;

// A property named by its string or by PropertyToID's number; every property call takes one.
// It views the name, so it lives for the call only.
class ShaderProperty {
public:
    ShaderProperty(const char* name) : m_name(name) {}
    ShaderProperty(std::string_view name) : m_name(name) {}
    ShaderProperty(const std::string& name) : m_name(name) {}
    ShaderProperty(int id);  // an unknown id names no property (the empty name)

    std::string_view Name() const { return m_name; }

private:
    std::string_view m_name;
};

class Shader {
public:
    // The same number for the same name, for the whole process.
    static int PropertyToID(std::string_view name);
    // The name behind an id; empty when no PropertyToID call returned it.
    static std::string_view PropertyName(int id);

    // Getters return zero (clear, null) for values never set.
    static void SetGlobalFloat(ShaderProperty property, float value);
    static float GetGlobalFloat(ShaderProperty property);
    static void SetGlobalInt(ShaderProperty property, int value);
    static int GetGlobalInt(ShaderProperty property);
    static void SetGlobalColor(ShaderProperty property, const Color& value);
    static Color GetGlobalColor(ShaderProperty property);
    static void SetGlobalVector(ShaderProperty property, const Vector4& value);
    static Vector4 GetGlobalVector(ShaderProperty property);
    // Held by handle: reads null once the texture is gone.
    static void SetGlobalTexture(ShaderProperty property, Texture2D* texture);
    static Texture2D* GetGlobalTexture(ShaderProperty property);

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    // Forgets every global value and keyword (a fresh run, tests); property ids stay.
    static void ResetGlobals();
};

}  // namespace Engine
