/*
 * Stores a material's shader name, keywords and property values, the values in one table per kind.
 * Setters and getters look a property up by name in the table of their kind, through the shared
 * Find and Set helpers. The main colour and main texture are the exceptions: they live in fields
 * of their own, and the colour and texture accessors route their names there. A getter for a
 * property that was never set returns a neutral default, not an error.
 */
#include "platform/engine/graphics/Material.h"

#include "platform/engine/graphics/Texture2D.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Engine {

// Registers the entry types of the tables along with Material itself. A new serialized field needs
// a line here and one in the copy constructor, which also lists members by hand.
bool RegisterMaterial() {
    Reflect::Register<MaterialFloat>("MaterialFloat")
        .Field("m_name", &MaterialFloat::m_name)
        .Field("m_value", &MaterialFloat::m_value);
    Reflect::Register<MaterialInt>("MaterialInt")
        .Field("m_name", &MaterialInt::m_name)
        .Field("m_value", &MaterialInt::m_value);
    Reflect::Register<MaterialColor>("MaterialColor")
        .Field("m_name", &MaterialColor::m_name)
        .Field("m_value", &MaterialColor::m_value);
    Reflect::Register<MaterialVector>("MaterialVector")
        .Field("m_name", &MaterialVector::m_name)
        .Field("m_value", &MaterialVector::m_value);
    Reflect::Register<MaterialTexture>("MaterialTexture")
        .Field("m_name", &MaterialTexture::m_name)
        .Field("m_value", &MaterialTexture::m_value);
    return Reflect::Register<Material>("Material")
        .Field("m_shader", &Material::m_shader)
        .Field("m_color", &Material::m_color)
        .Field("m_mainTexture", &Material::m_mainTexture)
        .Field("m_renderQueue", &Material::m_renderQueue)
        .Field("m_keywords", &Material::m_keywords)
        .Field("m_floats", &Material::m_floats)
        .Field("m_ints", &Material::m_ints)
        .Field("m_colors", &Material::m_colors)
        .Field("m_vectors", &Material::m_vectors)
        .Field("m_textures", &Material::m_textures);
}

namespace {
const bool registered = RegisterMaterial();

// These two names bypass the tables. Setter and getter must both test for them, or a value would
// be stored in one place and read from another.
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";

// A table of entries, const or not.
template <class Table>
auto Find(Table& table, std::string_view name) {
    // A linear search that returns the first match, or end() when there is none. The iterator is
    // const or not as the table is, so Set can write through it.
    return std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.m_name == name; });
}

// Replaces the value in place or appends an entry, so setting one name to 0.2 and then 0.5 leaves
// a single entry holding 0.5.
template <class Entry, class V>
void Set(std::vector<Entry>& table, std::string_view name, V value) {
    if (auto it = Find(table, name); it != table.end()) {
        it->m_value = std::move(value);
    } else {
        table.push_back({std::string(name), std::move(value)});
    }
}

template <class Entry>
bool Has(const std::vector<Entry>& table, std::string_view name) {
    return Find(table, name) != table.end();
}

}  // namespace

Material::Material(std::string shaderName) : m_shader(std::move(shaderName)) {}

// The base is default-constructed rather than copied, and only the name is carried over from it.
// Textures are copied as handles, so both materials refer to the same ones, while later changes to
// either material's tables don't affect the other.
Material::Material(const Material& source)
    : Object(), m_shader(source.m_shader), m_color(source.m_color), m_mainTexture(source.m_mainTexture),
      m_renderQueue(source.m_renderQueue), m_keywords(source.m_keywords), m_floats(source.m_floats),
      m_ints(source.m_ints), m_colors(source.m_colors), m_vectors(source.m_vectors), m_textures(source.m_textures) {
    SetName(source.Name());
}

bool Material::HasProperty(ShaderProperty property) const {
    const std::string_view name = property.Name();
    // The two built-in names count as present even if never set; another name counts once any
    // table has it, whatever its kind.
    return name == kColor || name == kMainTex || Has(m_floats, name) || Has(m_ints, name) || Has(m_colors, name) ||
           Has(m_vectors, name) || Has(m_textures, name);
}

void Material::SetFloat(ShaderProperty property, float value) { Set(m_floats, property.Name(), value); }

// Reads only the float table: a value stored with SetInt under the same name is not seen here, and
// the result is 0.
float Material::GetFloat(ShaderProperty property) const {
    auto it = Find(m_floats, property.Name());
    return it == m_floats.end() ? 0.0f : it->m_value;
}

void Material::SetInt(ShaderProperty property, int value) { Set(m_ints, property.Name(), value); }

int Material::GetInt(ShaderProperty property) const {
    auto it = Find(m_ints, property.Name());
    return it == m_ints.end() ? 0 : it->m_value;
}

void Material::SetColor(ShaderProperty property, const Engine::Color& value) {
    if (property.Name() == kColor) {
        m_color = value;
    } else {
        Set(m_colors, property.Name(), value);
    }
}

Engine::Color Material::GetColor(ShaderProperty property) const {
    // The field wins, so an entry called "_Color" in the colour table would never be returned.
    if (property.Name() == kColor) return m_color;
    auto it = Find(m_colors, property.Name());
    return it == m_colors.end() ? Engine::Color::Clear : it->m_value;
}

// Has no special names: a vector set as "_Color" goes into the vector table and leaves the main
// colour alone.
void Material::SetVector(ShaderProperty property, const Vector4& value) { Set(m_vectors, property.Name(), value); }

Vector4 Material::GetVector(ShaderProperty property) const {
    auto it = Find(m_vectors, property.Name());
    return it == m_vectors.end() ? Vector4::Zero : it->m_value;
}

void Material::SetTexture(ShaderProperty property, Texture2D* texture) {
    if (property.Name() == kMainTex) {
        m_mainTexture = texture;
    } else {
        // A null texture is stored as an entry too, not removed, so HasProperty stays true for
        // that name.
        Set(m_textures, property.Name(), Handle<Texture2D>(texture));
    }
}

Texture2D* Material::GetTexture(ShaderProperty property) const {
    if (property.Name() == kMainTex) return m_mainTexture.Get();
    auto it = Find(m_textures, property.Name());
    return it == m_textures.end() ? nullptr : it->m_value.Get();
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps a keyword from being listed twice when it is enabled again.
    if (!IsKeywordEnabled(keyword)) m_keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    // Removes every equal entry, so duplicates that came in with loaded data go as well. An absent
    // keyword changes nothing.
    std::erase(m_keywords, keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    // Compares whole strings, so case matters.
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

}  // namespace Engine
