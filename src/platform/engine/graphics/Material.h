#pragma once
// How a renderer draws: a shader name, a render queue, keywords, and property values by name.
// The main colour ("_Color") and main texture ("_MainTex") are fields every material has; the
// others sit in tables by kind. Content authors a material as an asset:
//
//   { "schema": 1, "kind": "asset", "type": "Material", "fields": {
//       "m_shader": "Sand/Grain", "m_color": "#E8C07A", "m_mainTexture": {"guid": "..."},
//       "m_renderQueue": 2000, "m_keywords": ["_GLOW"],
//       "m_floats": [{"m_name": "_Grain", "m_value": 0.5}],
//       "m_colors": [{"m_name": "_Tint", "m_value": [1, 0.5, 0, 1]}] } }
//
// Main thread only.

#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct MaterialFloat {
    std::string m_name;
    float m_value = 0.0f;
};
struct MaterialInt {
    std::string m_name;
    int m_value = 0;
};
struct MaterialColor {
    std::string m_name;
    Color m_value;
};
struct MaterialVector {
    std::string m_name;
    Vector4 m_value;
};
struct MaterialTexture {
    std::string m_name;
    Handle<Texture2D> m_value;
};

class Material : public Object {
public:
    static constexpr int kGeometryQueue = 2000;

    Material() = default;
    explicit Material(std::string shaderName);
    // A copy of the shader, queue, keywords and values; named after the source.
    explicit Material(const Material& source);

    const std::string& ShaderName() const { return m_shader; }
    void SetShaderName(std::string shaderName) { m_shader = std::move(shaderName); }
    int RenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int queue) { m_renderQueue = queue; }

    // "_Color" and "_MainTex".
    Engine::Color Color() const { return m_color; }
    void SetColor(const Engine::Color& color) { m_color = color; }
    Texture2D* MainTexture() const { return m_mainTexture.Get(); }
    void SetMainTexture(Texture2D* texture) { m_mainTexture = texture; }

    // True for "_Color", "_MainTex" and every property set on this material.
    bool HasProperty(ShaderProperty property) const;
    // Getters return zero (clear, null) for a property this material does not have.
    void SetFloat(ShaderProperty property, float value);
    float GetFloat(ShaderProperty property) const;
    void SetInt(ShaderProperty property, int value);
    int GetInt(ShaderProperty property) const;
    void SetColor(ShaderProperty property, const Engine::Color& value);
    Engine::Color GetColor(ShaderProperty property) const;
    void SetVector(ShaderProperty property, const Vector4& value);
    Vector4 GetVector(ShaderProperty property) const;
    void SetTexture(ShaderProperty property, Texture2D* texture);
    Texture2D* GetTexture(ShaderProperty property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return m_keywords; }

    // The tables, for renderers (besides "_Color" and "_MainTex").
    const std::vector<MaterialFloat>& Floats() const { return m_floats; }
    const std::vector<MaterialInt>& Ints() const { return m_ints; }
    const std::vector<MaterialColor>& Colors() const { return m_colors; }
    const std::vector<MaterialVector>& Vectors() const { return m_vectors; }
    const std::vector<MaterialTexture>& Textures() const { return m_textures; }

private:
    friend bool RegisterMaterial();

    std::string m_shader;
    Engine::Color m_color = Engine::Color::White;
    Handle<Texture2D> m_mainTexture;
    int m_renderQueue = kGeometryQueue;
    std::vector<std::string> m_keywords;
    std::vector<MaterialFloat> m_floats;
    std::vector<MaterialInt> m_ints;
    std::vector<MaterialColor> m_colors;
    std::vector<MaterialVector> m_vectors;
    std::vector<MaterialTexture> m_textures;
};

}  // namespace Engine
