/*
 * Stores the global shader values and keywords in one process-wide Globals object, with a separate
 * table per value type. Every typed setter and getter goes through the Set and Get templates,
 * keyed by property name; a numeric id is first turned back into its name by ShaderProperty.
 * Because the tables are separate, one name can hold a float and a colour at the same time. A
 * reset hook clears the values for each new runtime but leaves the ids alone.
 */
#include "platform/engine/graphics/Shader.h"

#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/object/Object.h"

#include <deque>
#include <map>
#include <set>

namespace Engine {
namespace {

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string for each lookup.
template <class V>
using Table = std::map<std::string, V, std::less<>>;

struct Globals {
    // A deque keeps each name where it is, so ids and string views stay valid.
    std::deque<std::string> names;
    Table<int> ids;
    Table<float> floats;
    Table<int> ints;
    Table<Color> colors;
    Table<Vector4> vectors;
    Table<Handle<Texture2D>> textures;
    std::set<std::string, std::less<>> keywords;
};

Globals& State() {
    static Globals globals;
    return globals;
}

// Looks the name up first, so a key string is allocated only when the property is new to this
// table.
template <class V>
void Set(Table<V>& table, ShaderProperty property, V value) {
    if (auto it = table.find(property.Name()); it != table.end()) {
        it->second = std::move(value);
    } else {
        table.emplace(std::string(property.Name()), std::move(value));
    }
}

// Reads with find, so asking for an unset property adds no entry; it returns a value-initialized V
// instead.
template <class V>
V Get(const Table<V>& table, ShaderProperty property) {
    auto it = table.find(property.Name());
    return it == table.end() ? V{} : it->second;
}

// Global shader values belong to a run: each new runtime starts without them.
const bool registered = Runtime::AddRunReset(&Shader::ResetGlobals);

}  // namespace

// The view points into Globals::names, whose entries are never removed, so it does not dangle.
ShaderProperty::ShaderProperty(int id) : m_name(Shader::PropertyName(id)) {}

int Shader::PropertyToID(std::string_view name) {
    Globals& g = State();
    if (auto it = g.ids.find(name); it != g.ids.end()) return it->second;
    // An id is the name's index in names, so the size must be read before the append: the first
    // name gets 0, the second 1.
    const int id = static_cast<int>(g.names.size());
    g.names.emplace_back(name);
    g.ids.emplace(g.names.back(), id);
    return id;
}

std::string_view Shader::PropertyName(int id) {
    const Globals& g = State();
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (id < 0 || static_cast<std::size_t>(id) >= g.names.size()) return {};
    return g.names[static_cast<std::size_t>(id)];
}

void Shader::SetGlobalFloat(ShaderProperty property, float value) { Set(State().floats, property, value); }
float Shader::GetGlobalFloat(ShaderProperty property) { return Get(State().floats, property); }
void Shader::SetGlobalInt(ShaderProperty property, int value) { Set(State().ints, property, value); }
int Shader::GetGlobalInt(ShaderProperty property) { return Get(State().ints, property); }
void Shader::SetGlobalColor(ShaderProperty property, const Color& value) { Set(State().colors, property, value); }
Color Shader::GetGlobalColor(ShaderProperty property) { return Get(State().colors, property); }
void Shader::SetGlobalVector(ShaderProperty property, const Vector4& value) { Set(State().vectors, property, value); }
Vector4 Shader::GetGlobalVector(ShaderProperty property) { return Get(State().vectors, property); }

void Shader::SetGlobalTexture(ShaderProperty property, Texture2D* texture) {
    Set(State().textures, property, Handle<Texture2D>(texture));
}

Texture2D* Shader::GetGlobalTexture(ShaderProperty property) { return Get(State().textures, property).Get(); }

void Shader::EnableKeyword(std::string_view keyword) { State().keywords.emplace(keyword); }

void Shader::DisableKeyword(std::string_view keyword) {
    auto& keywords = State().keywords;
    if (auto it = keywords.find(keyword); it != keywords.end()) keywords.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) { return State().keywords.contains(keyword); }

void Shader::ResetGlobals() {
    // names and ids are left out on purpose: callers may keep an id, and clearing them would let
    // the same number name another property.
    Globals& g = State();
    g.floats.clear();
    g.ints.clear();
    g.colors.clear();
    g.vectors.clear();
    g.textures.clear();
    g.keywords.clear();
}

}  // namespace Engine
