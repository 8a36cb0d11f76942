// Materials (their property table, their content form, per-renderer copies), renderers
// authored in content, and the global shader values every material sees.
#include "platform/engine/TestCatalogue.h"
#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace {

using Engine::Color;
using Engine::Material;
using Engine::Shader;
using Engine::Texture2D;
using Engine::Vector4;

// A name and its id reach the same entry, so code may look an id up once and use it from then on.
// Values of each kind are read back through the getter of that kind.
TEST(Material, PropertyTableByNameOrId) {
    Texture2D picture(2, 2);
    Texture2D noise(2, 2);
    Material material("Sand/Grain");
    const int grain = Shader::PropertyToID("_Grain");
    EXPECT_EQ(Shader::PropertyToID("_Grain"), grain);
    EXPECT_EQ(Shader::PropertyName(grain), "_Grain");

    material.SetFloat(grain, 0.5f);
    material.SetFloat("_Grain", 0.75f);  // the same property
    material.SetInt("_Layers", 3);
    material.SetVector("_Wind", {1, 2, 3, 4});
    material.SetColor("_Tint", Color::Red);
    material.SetTexture("_Noise", &noise);
    EXPECT_EQ(material.GetFloat(grain), 0.75f);
    // Setting by id and then by name overwrote one entry, 0.5 becoming 0.75, rather than adding a
    // second.
    EXPECT_EQ(material.Floats().size(), 1u);
    EXPECT_EQ(material.GetInt("_Layers"), 3);
    EXPECT_EQ(material.GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(material.GetColor("_Tint"), Color::Red);
    EXPECT_EQ(material.GetTexture("_Noise"), &noise);

    // "_Color" and "_MainTex" are the material's own fields.
    EXPECT_EQ(material.GetColor("_Color"), Color::White);
    material.SetColor("_Color", Color::Blue);
    material.SetTexture("_MainTex", &picture);
    EXPECT_EQ(material.Color(), Color::Blue);
    EXPECT_EQ(material.MainTexture(), &picture);
    // The tables hold just "_Tint" and "_Noise". Had "_Color" or "_MainTex" been stored there too,
    // the count would be 2 and the value could drift from Color() or MainTexture().
    EXPECT_TRUE(material.Colors().size() == 1 && material.Textures().size() == 1);

    // HasProperty has to look in the material's own fields as well as in the tables of all five
    // kinds.
    for (const char* name : {"_Color", "_MainTex", "_Grain", "_Layers", "_Wind", "_Tint", "_Noise"}) {
        EXPECT_TRUE(material.HasProperty(name)) << name;
    }
    EXPECT_FALSE(material.HasProperty("_Missing"));
    EXPECT_FALSE(material.HasProperty(987654));  // an id nothing returned
    // Reading a property that was never set is not an error: numbers come back as 0 and textures
    // as null.
    EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(material.GetTexture("_Missing"), nullptr);

    // Keywords behave as a set: enabling one twice lists it once, and disabling removes it from
    // the list.
    material.EnableKeyword("_GLOW");
    material.EnableKeyword("_GLOW");
    material.EnableKeyword("_WET");
    material.DisableKeyword("_WET");
    EXPECT_EQ(material.Keywords(), std::vector<std::string>{"_GLOW"});
    EXPECT_FALSE(material.IsKeywordEnabled("_WET"));
}

// Keys only: each test puts a local object in the catalogue under one of these and writes the same
// text in its JSON, so the reference resolves to that object without any file.
constexpr const char* kPictureGuid = "0123456789abcdef0123456789abcdef";
constexpr const char* kMaterialGuid = "fedcba9876543210fedcba9876543210";
constexpr const char* kMeshGuid = "00112233445566778899aabbccddeeff";

TEST(Material, LoadsAsAContentAsset) {
    Texture2D picture(4, 4);
    Engine::TestCatalogue catalogue;
    catalogue.assets[kPictureGuid] = &picture;
    // The raw string is closed and reopened around each guid to splice the constant into the JSON.
    // The same picture is referenced twice, once as the main texture and once as "_Noise".
    const std::string json = std::string(R"({"schema": 1, "kind": "asset", "type": "Material", "name": "Sand",
        "fields": {"m_shader": "Sand/Grain", "m_color": "#FF800080", "m_renderQueue": 3000,
                   "m_mainTexture": {"guid": ")") + kPictureGuid + R"("},
                   "m_keywords": ["_GLOW"],
                   "m_floats": [{"m_name": "_Grain", "m_value": 0.25}],
                   "m_ints": [{"m_name": "_Layers", "m_value": 2}],
                   "m_colors": [{"m_name": "_Tint", "m_value": [0, 1, 0, 1]}],
                   "m_vectors": [{"m_name": "_Wind", "m_value": [1, 0, 0, 0]}],
                   "m_textures": [{"m_name": "_Noise", "m_value": {"guid": ")" + kPictureGuid + R"("}}]}})";
    Engine::Loaded<Engine::Object> loaded = Engine::ContentLoader(&catalogue).ReadAsset(json, "materials/Sand.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    // ReadAsset hands back the base type, and the JSON's "type" decides what was really built. The
    // pointer is borrowed from loaded.value, so it must not be used once loaded is assigned again
    // below.
    auto* material = dynamic_cast<Material*>(loaded.value.get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Name(), "Sand");
    EXPECT_EQ(material->ShaderName(), "Sand/Grain");
    // Compared as bytes because 0x80 is 128/255, which a float can't hold exactly. The hex digits
    // run red, green, blue, alpha.
    EXPECT_EQ(Engine::Color32(material->Color()), Engine::Color32(255, 128, 0, 128));
    EXPECT_EQ(material->RenderQueue(), 3000);
    EXPECT_EQ(material->MainTexture(), &picture);
    EXPECT_TRUE(material->IsKeywordEnabled("_GLOW"));
    EXPECT_EQ(material->GetFloat("_Grain"), 0.25f);
    EXPECT_EQ(material->GetInt("_Layers"), 2);
    EXPECT_EQ(material->GetColor("_Tint"), Color::Green);
    EXPECT_EQ(material->GetVector("_Wind"), Vector4(1, 0, 0, 0));
    EXPECT_EQ(material->GetTexture("_Noise"), &picture);

    // A string stands where a number belongs. The load has to fail, and the message has to give
    // the path to the value, array index included, so that an author can find it.
    const std::string bad = R"({"schema": 1, "kind": "asset", "type": "Material",
        "fields": {"m_floats": [{"m_name": "_Grain", "m_value": "high"}]}})";
    loaded = Engine::ContentLoader(&catalogue).ReadAsset(bad, "materials/Bad.json");
    EXPECT_FALSE(loaded.ok);
    EXPECT_NE(loaded.Joined().find("m_floats[0].m_value"), std::string::npos) << loaded.Joined();
}

// The first call to Material() copies the shared material and puts the copy in its place on that
// renderer. Later calls return the same copy, so edits made through it reach neither the original
// nor other renderers using it.
TEST(Renderer, MaterialIsThisRenderersOwnCopyOfTheSharedOne) {
    Engine::Runtime runtime;
    Material shared("Sand/Grain");
    shared.SetName("Sand");
    shared.SetFloat("_Grain", 1.0f);
    auto* first = Engine::GameObject::Create("A")->AddComponent<Engine::MeshRenderer>();
    auto* second = Engine::GameObject::Create("B")->AddComponent<Engine::MeshRenderer>();
    first->SetSharedMaterial(&shared);
    second->SetSharedMaterial(&shared);

    Material* own = first->Material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->Name(), "Sand (Instance)");
    EXPECT_EQ(own->GetFloat("_Grain"), 1.0f);
    own->SetFloat("_Grain", 2.0f);
    EXPECT_EQ(first->Material(), own) << "one copy per renderer";
    // The renderer's shared slot now holds the copy too, so the original can no longer be reached
    // through this renderer.
    EXPECT_EQ(first->SharedMaterial(), own);
    EXPECT_EQ(shared.GetFloat("_Grain"), 1.0f);
    EXPECT_EQ(second->SharedMaterial(), &shared);
    // With no material assigned there is nothing to copy, so the result is null and not a default
    // material.
    EXPECT_EQ(Engine::GameObject::Create("C")->AddComponent<Engine::MeshRenderer>()->Material(), nullptr);
}

// Follows a renderer from JSON to a prefab, from the prefab to an instance, and from that instance
// to a second one. Materials and meshes are carried over as references to the same assets, while
// blend shape weights are each renderer's own data.
TEST(Renderer, ContentAuthorsRenderersAndCopiesShareMaterialsButNotWeights) {
    Engine::Runtime runtime;
    Material sand("Sand/Grain");
    Engine::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Each frame needs one delta per vertex, hence three copies of the same vector. The two shapes
    // give the two authored weights, 25 and 75, something to apply to.
    mesh.AddBlendShapeFrame("Fill", 100, std::vector<Engine::Vector3>(3, {0, 1, 0}));
    mesh.AddBlendShapeFrame("Tilt", 100, std::vector<Engine::Vector3>(3, {1, 0, 0}));
    Engine::TestCatalogue catalogue;
    catalogue.assets[kMaterialGuid] = &sand;
    catalogue.assets[kMeshGuid] = &mesh;
    const std::string json = std::string(R"({"schema": 1, "kind": "prefab", "root": {"name": "Vessel",
        "components": [{"type": "SkinnedMeshRenderer", "enabled": false, "fields": {
            "m_materials": [{"guid": ")") + kMaterialGuid + R"("}], "m_sortingOrder": 4,
            "m_sharedMesh": {"guid": ")" + kMeshGuid + R"("}, "m_blendShapeWeights": [25, 75]}}]}})";
    Engine::Loaded<Engine::Prefab> prefab = Engine::ContentLoader(&catalogue).ReadPrefab(json, "prefabs/Vessel.json");
    ASSERT_TRUE(prefab.ok) << prefab.Joined();

    Engine::GameObject* copy = Engine::Instantiate(prefab.value->Root());
    ASSERT_NE(copy, nullptr);
    auto* renderer = copy->GetComponent<Engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(renderer->SortingOrder(), 4);
    EXPECT_EQ(renderer->SharedMaterial(), &sand);
    EXPECT_EQ(renderer->SharedMesh(), &mesh);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 25.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 75.0f);

    // Given a component, Instantiate returns the matching component of the copy. Changing weight 0
    // there must leave the source at 25, and weight 1 must arrive as 75.
    auto* second = Engine::Instantiate(*renderer);
    second->SetBlendShapeWeight(0, 100);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 25.0f);
    EXPECT_EQ(second->GetBlendShapeWeight(1), 75.0f);
    EXPECT_EQ(second->SharedMaterial(), &sand);
}

// Global values are static and outlive a test, so this one resets them first, to shed what an
// earlier test left, and again at the end.
TEST(Shader, GlobalValuesAndKeywordsByNameOrId) {
    Shader::ResetGlobals();
    const int wind = Shader::PropertyToID("_GlobalWind");
    Shader::SetGlobalFloat("_GlobalWind", 0.5f);
    Shader::SetGlobalInt("_Frame", 7);
    Shader::SetGlobalColor("_Ambient", Color::Gray);
    Shader::SetGlobalVector(wind, {1, 0, 0, 0});  // another kind, its own table
    // The float survives although a vector was stored under the same id afterwards, since each
    // kind has a separate table.
    EXPECT_EQ(Shader::GetGlobalFloat(wind), 0.5f);
    EXPECT_EQ(Shader::GetGlobalVector("_GlobalWind"), Vector4(1, 0, 0, 0));
    EXPECT_EQ(Shader::GetGlobalInt("_Frame"), 7);
    EXPECT_EQ(Shader::GetGlobalColor("_Ambient"), Color::Gray);
    EXPECT_EQ(Shader::GetGlobalFloat("_Unset"), 0.0f);

    {
        // The inner scope destroys the texture while it is still registered. The lookup after it
        // must give null rather than a dangling pointer.
        Texture2D sky(1, 1);
        Shader::SetGlobalTexture("_Sky", &sky);
        EXPECT_EQ(Shader::GetGlobalTexture("_Sky"), &sky);
    }
    EXPECT_EQ(Shader::GetGlobalTexture("_Sky"), nullptr) << "held by handle";

    Shader::EnableKeyword("_NIGHT");
    Shader::EnableKeyword("_RAIN");
    Shader::DisableKeyword("_RAIN");
    // Disabling a keyword that was never enabled does nothing.
    Shader::DisableKeyword("_NEVER_ON");
    EXPECT_TRUE(Shader::IsKeywordEnabled("_NIGHT"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("_RAIN"));

    Shader::ResetGlobals();
    EXPECT_FALSE(Shader::IsKeywordEnabled("_NIGHT"));
    EXPECT_EQ(Shader::GetGlobalFloat(wind), 0.0f);
    // Callers may keep ids for as long as they like, so a reset clears values but must not
    // renumber names.
    EXPECT_EQ(Shader::PropertyToID("_GlobalWind"), wind) << "ids outlive a reset";
}

}  // namespace
