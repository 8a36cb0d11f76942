/*
 * Turns the JSON text of a prefab, scene or asset into engine objects and hands them over only if
 * no problem was recorded. The public Load and Read methods lead to Read, which checks the schema
 * and kind, then has a Builder create dormant objects and queue their fields, and finally calls
 * ApplyFields once everything exists. The error list is shared: FieldReader writes to the result's
 * own vector, and whether it is empty decides success. Most problems don't stop the build, so one
 * attempt reports as many as possible. SceneSourceFor wraps the same path for loading scenes by
 * name.
 */
#include "platform/engine/content/ContentLoader.h"

#include "platform/data/JsonSyntax.h"
#include "platform/engine/content/FieldReader.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

namespace Engine {
namespace {

using JsonNode = nlohmann::json;
using Reflect::TypeInfo;

// The deepest object tree takes two JSON levels an object (it and its "children"); as many
// again are left for the fields on its deepest objects.
static_assert(4 * ContentLoader::kMaxObjectDepth <= kMaxJsonDepth);

}  // namespace

std::string LoadResult::Joined() const {
    std::string out;
    for (const auto& e : errors) {
        if (!out.empty()) out += '\n';
        out += e;
    }
    return out;
}

// One file's build: pass one creates objects and components and records ids, pass two
// (ApplyFields) sets fields, so a reference may name an id that comes later in the file.
class ContentLoader::Builder {
public:
    // Keeps a reference, so the reader must outlive the builder. The queue also points into the
    // parsed JSON and at the built objects; both must stay alive and in place until ApplyFields
    // has run.
    explicit Builder(FieldReader& fields) : m_fields(fields) {}

    // A root object and its subtree, dormant; null when the node is not an object.
    std::unique_ptr<GameObject> BuildRoot(const JsonNode& node, const std::string& fallbackName) {
        // The object gets its name first because Fill builds its error locations from the object's
        // path.
        std::unique_ptr<GameObject> root = CreateNode(node, fallbackName, "");
        if (root) Fill(*root, node);
        return root;
    }

    // Creates the asset and queues its fields; the caller must keep the returned asset alive until
    // ApplyFields. The location has no asset name until the type string has been read, so the
    // first message stands without one.
    std::unique_ptr<Object> BuildAsset(const JsonNode& doc, std::string_view defaultName) {
        Where where;
        auto type = doc.find("type");
        if (type == doc.end() || !type->is_string()) {
            m_fields.Error(where, "missing \"type\": the registered name of the asset type");
            return nullptr;
        }
        const std::string typeName = type->get<std::string>();
        where.asset = typeName;
        const TypeInfo* info = Reflect::Registry::Get().Find(typeName);
        if (info == nullptr) {
            m_fields.Error(where, "unknown asset type (no type of that name is registered)");
            return nullptr;
        }
        // Both tests are needed: a component type has the wrong role, and an asset type registered
        // without a factory can't be created from content.
        if (info->role != Reflect::TypeRole::Asset || !info->createAsset) {
            m_fields.Error(where, typeName + " is not an asset type that content can create");
            return nullptr;
        }
        std::unique_ptr<Object> asset = info->createAsset();
        std::string name(defaultName);
        if (auto n = doc.find("name"); n != doc.end()) {
            if (n->is_string()) {
                name = n->get<std::string>();
            } else {
                // The default name is kept so that the fields can still be checked; the recorded
                // error makes the load fail in the end.
                m_fields.Error(where, "\"name\" must be a string, found " + FieldReader::Found(*n));
            }
        }
        asset->SetName(name);
        auto fields = doc.find("fields");
        // Queued even when the file has no "fields", because the content rules must also run on an
        // asset left at its defaults.
        m_pending.push_back({fields != doc.end() ? &*fields : nullptr, asset.get(), info, where});
        return asset;
    }

    // Sets every field, then checks every object's content rules, so a rule may look at
    // anything the file sets.
    void ApplyFields() {
        for (const auto& p : m_pending) {
            // fromObject turns the Object pointer into the address that the registered type's
            // fields are relative to; the two may differ under multiple inheritance.
            if (p.fields != nullptr) m_fields.SetFields(*p.fields, *p.type, p.type->fromObject(p.target), p.where);
        }
        for (const auto& p : m_pending) {
            Reflect::ContentProblems problems;
            // Runs for each queued target, with or without fields, and also after field errors, so
            // a value that failed to read can lead to a second message about the same object.
            p.type->CheckContent(p.type->fromObject(p.target), problems);
            for (auto& problem : problems) {
                Where where = p.where;
                where.field = std::move(problem.field);
                m_fields.Error(where, problem.problem);
            }
        }
        // The entries point into the file's JSON, which ends with the current Read; clearing also
        // keeps a second call from applying them again.
        m_pending.clear();
    }

private:
    // One deferred target of pass two. It owns nothing; the location is stored by value because
    // the one it was copied from is gone by then.
    struct Pending {
        const JsonNode* fields;  // null when the file sets none
        Object* target;
        const TypeInfo* type;
        Where where;
    };

    // Makes the bare named object, neither attached nor filled. The fallback name serves for
    // messages too: the third child of "root/Panel" is reported as "root/Panel/children[2]" until
    // its own name is known.
    std::unique_ptr<GameObject> CreateNode(const JsonNode& node, const std::string& fallbackName, const std::string& parentPath) {
        Where where;
        where.object = parentPath.empty() ? fallbackName : parentPath + "/" + fallbackName;
        if (!node.is_object()) {
            m_fields.Error(where, "expected an object, found " + FieldReader::Found(node));
            return nullptr;
        }
        // A missing or wrong name is recorded but doesn't end the build: the object goes on under
        // its fallback name, so problems deeper in its subtree are reported too.
        std::string name = fallbackName;
        auto n = node.find("name");
        if (n == node.end()) {
            m_fields.Error(where, "missing \"name\"");
        } else if (!n->is_string()) {
            m_fields.Error(where, "\"name\" must be a string, found " + FieldReader::Found(*n));
        } else {
            name = n->get<std::string>();
        }
        return GameObject::CreateDormant(std::move(name));
    }

    // Expects an object that is already attached to its parent, since the path used in its
    // messages includes the ancestors. The transform is read first, so a replacement type is in
    // place before components are added and children attached.
    void Fill(GameObject& go, const JsonNode& node, int depth = 0) {
        Where where;
        where.object = go.Path();
        m_fields.RejectUnknownKeys(node, {"name", "id", "active", "layer", "tag", "transform", "components", "children"}, where);
        // Ids are collected in pass one, for objects, transforms and components alike, so that
        // field references can be resolved in pass two.
        if (auto id = node.find("id"); id != node.end()) m_fields.RegisterId(*id, &go, where);
        if (auto active = node.find("active"); active != node.end()) {
            if (active->is_boolean()) {
                go.SetActive(active->get<bool>());
            } else {
                m_fields.Error(where, "\"active\" must be true or false, found " + FieldReader::Found(*active));
            }
        }
        if (auto layer = node.find("layer"); layer != node.end()) ReadLayer(go, *layer, where);
        if (auto tag = node.find("tag"); tag != node.end()) {
            if (tag->is_string()) {
                go.SetTag(tag->get<std::string>());
            } else {
                m_fields.Error(where, "\"tag\" must be a string, found " + FieldReader::Found(*tag));
            }
        }
        if (auto transform = node.find("transform"); transform != node.end()) ReadTransform(go, *transform, where);
        if (auto components = node.find("components"); components != node.end()) {
            if (components->is_array()) {
                for (const auto& c : *components) ReadComponent(go, c, where);
            } else {
                m_fields.Error(where, "\"components\" must be an array, found " + FieldReader::Found(*components));
            }
        }
        if (auto children = node.find("children"); children != node.end()) {
            if (!children->is_array()) {
                m_fields.Error(where, "\"children\" must be an array, found " + FieldReader::Found(*children));
                return;
            }
            // The root has depth 0. With a limit of 3, depths 0, 1 and 2 are allowed: at depth 2
            // the test is 3 >= 3, so a filled "children" is refused while an empty array still
            // passes.
            if (depth + 1 >= ContentLoader::kMaxObjectDepth && !children->empty()) {
                // Every walk of an object tree recurses over it; deeper content would end a
                // walk on the stack, so it is refused here.
                m_fields.Error(where, "objects are nested deeper than " + std::to_string(ContentLoader::kMaxObjectDepth) +
                                          " levels; its \"children\" are not read");
                return;
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                const JsonNode& childNode = (*children)[i];
                std::unique_ptr<GameObject> child = CreateNode(childNode, "children[" + std::to_string(i) + "]", go.Path());
                // A child that isn't an object has been reported already. Its siblings are still
                // read, and their fallback names keep the position they have in the file.
                if (!child) continue;
                // Attaching before filling gives the child its full path. Ownership moves to the
                // parent, so the code goes on with the returned reference.
                GameObject& attached = GameObject::AttachDormant(std::move(child), &go, nullptr);
                Fill(attached, childNode, depth + 1);
            }
        }
    }

    void ReadLayer(GameObject& go, const JsonNode& layer, const Where& where) {
        if (layer.is_string()) {
            // A name that isn't known yet takes a free layer, so content may introduce layers; a
            // negative number means none was left.
            int number = Layers::AddOrGet(layer.get<std::string>());
            if (number < 0) {
                m_fields.Error(where, "layer " + Json::Quoted(layer.get<std::string>()) + " can't be added: all 32 layers are taken");
            } else {
                go.SetLayer(number);
            }
            return;
        }
        std::int64_t number = -1;
        // The range is tested on the 64-bit value before the cast. 31 passes and 32 doesn't, and a
        // value such as 4294967296 is refused instead of being narrowed to 0.
        if (FieldReader::ReadInteger(layer, number) && number >= 0 && number < 32) {
            go.SetLayer(static_cast<int>(number));
        } else {
            m_fields.Error(where, "\"layer\" must be a layer name or a number 0..31, found " + FieldReader::Found(layer));
        }
    }

    // The location is taken by value, so naming the component in it doesn't change the caller's
    // copy, which is used again for the components.
    void ReadTransform(GameObject& go, const JsonNode& node, Where where) {
        where.component = "Transform";
        if (!node.is_object()) {
            m_fields.Error(where, "\"transform\" must be an object, found " + FieldReader::Found(node));
            return;
        }
        m_fields.RejectUnknownKeys(node, {"id", "type", "fields"}, where);
        const TypeInfo* base = Reflect::Registry::Get().Find<Transform>();
        // Without a "type" the object keeps the transform it was created with, and its fields are
        // set through the plain Transform type.
        const TypeInfo* info = base;
        if (auto type = node.find("type"); type != node.end()) {
            if (!type->is_string()) {
                m_fields.Error(where, "\"type\" must be a string, found " + FieldReader::Found(*type));
                return;
            }
            where.component = type->get<std::string>();
            info = Reflect::Registry::Get().Find(where.component);
            if (info == nullptr) {
                m_fields.Error(where, "unknown component type (no type of that name is registered)");
                return;
            }
            if (!info->IsA(*base) || !info->addComponent) {
                m_fields.Error(where, where.component + " is not a Transform type");
                return;
            }
            // A new transform is added only for a different type; for Transform itself the
            // object's existing one is used.
            if (info != base) {
                auto* replacement = dynamic_cast<Transform*>(info->addComponent(go));
                if (replacement == nullptr) {
                    m_fields.Error(where, where.component + " is not a Transform type");
                    return;
                }
                go.ReplaceTransform(*replacement);
            }
        }
        // Must come after the replacement: registered earlier, the id would refer to the transform
        // that was replaced. The queued target below depends on the same order.
        if (auto id = node.find("id"); id != node.end()) m_fields.RegisterId(*id, &go.GetTransform(), where);
        if (auto fields = node.find("fields"); fields != node.end()) {
            m_pending.push_back({&*fields, &go.GetTransform(), info, where});
        }
    }

    void ReadComponent(GameObject& go, const JsonNode& node, Where where) {
        if (!node.is_object()) {
            m_fields.Error(where, "a component must be an object, found " + FieldReader::Found(node));
            return;
        }
        auto type = node.find("type");
        if (type == node.end() || !type->is_string()) {
            m_fields.Error(where, "a component needs a \"type\" string");
            return;
        }
        where.component = type->get<std::string>();
        m_fields.RejectUnknownKeys(node, {"type", "id", "enabled", "fields"}, where);
        const TypeInfo* info = Reflect::Registry::Get().Find(where.component);
        // Collects the reason for a refusal, so each refused type takes the one exit below. The
        // null test has to come first because the later branches read info.
        std::string problem;
        if (info == nullptr) {
            problem = "unknown component type (no type of that name is registered)";
        } else if (info->role != Reflect::TypeRole::Component || !info->addComponent) {
            problem = where.component + " is not a component type that content can add";
        } else if (info->IsA(*Reflect::Registry::Get().Find<Transform>())) {
            problem = "an object has one transform; give its type in \"transform\"";
        }
        if (!problem.empty()) {
            m_fields.Error(where, problem);
            // The id is recorded without a target even though no component was made, so it is
            // still known when pass two meets references to it.
            if (auto id = node.find("id"); id != node.end()) m_fields.RegisterId(*id, nullptr, where);
            return;
        }
        Component* component = info->addComponent(go);
        if (auto id = node.find("id"); id != node.end()) m_fields.RegisterId(*id, component, where);
        if (auto enabled = node.find("enabled"); enabled != node.end()) {
            if (enabled->is_boolean()) {
                // Set in pass one while the object is dormant, so the flag is in place before the
                // object wakes.
                component->SetEnabled(enabled->get<bool>());
            } else {
                m_fields.Error(where, "\"enabled\" must be true or false, found " + FieldReader::Found(*enabled));
            }
        }
        auto fields = node.find("fields");
        // As with assets, a component without "fields" is queued too, with a null pointer, so its
        // content rules are still checked.
        m_pending.push_back({fields != node.end() ? &*fields : nullptr, component, info, where});
    }

    FieldReader& m_fields;
    std::vector<Pending> m_pending;
};

// The checks on the outer document return at the first problem, because each relies on the one
// before. From the FieldReader on, errors accumulate instead. Objects that were built but not
// handed over are destroyed on return.
Loaded<Object> ContentLoader::Read(std::string_view json, std::string_view fileName, Expect expect, Scene* into) const {
    Loaded<Object> result;
    auto& errors = result.errors;
    const std::string file(fileName);
    JsonNode doc;
    if (std::string problem; !ParseJson(json, doc, problem)) {
        errors.push_back(file + ": " + problem);
        return result;
    }
    if (!doc.is_object()) {
        errors.push_back(file + ": expected a JSON object with \"schema\" and \"kind\", found " + FieldReader::Found(doc));
        return result;
    }
    auto schema = doc.find("schema");
    std::int64_t version = 0;
    if (schema == doc.end()) {
        errors.push_back(file + ": missing \"schema\" (this build reads schema " + std::to_string(kSchemaVersion) + ")");
        return result;
    }
    // is_number_integer refuses 1.0, which the JSON library stores as a floating-point number.
    // dump prints whatever was found, so a string or null shows up in the message as well.
    if (!schema->is_number_integer() || !FieldReader::ReadInteger(*schema, version) || version != kSchemaVersion) {
        errors.push_back(file + ": unsupported schema " + schema->dump() + " (this build reads schema " +
                         std::to_string(kSchemaVersion) + ")");
        return result;
    }
    auto kindNode = doc.find("kind");
    // A missing kind and one that isn't a string both become empty text, which matches no known
    // kind; the message below tells the two apart.
    const std::string kind = kindNode != doc.end() && kindNode->is_string() ? kindNode->get<std::string>() : "";
    if (kind != "prefab" && kind != "scene" && kind != "asset") {
        errors.push_back(file + ": unknown kind " + (kindNode == doc.end() ? std::string("(missing)") : kindNode->dump()) +
                         " (expected \"prefab\", \"scene\" or \"asset\")");
        return result;
    }
    // PrefabOrAsset can simply exclude scenes because the kind is already known to be one of the
    // three.
    const bool wanted = (expect == Expect::Prefab && kind == "prefab") || (expect == Expect::Scene && kind == "scene") ||
                        (expect == Expect::Asset && kind == "asset") ||
                        (expect == Expect::PrefabOrAsset && kind != "scene");
    if (!wanted) {
        // Indexed by the value of Expect, so the texts must stay in the order of its enumerators.
        static const char* const kExpected[] = {"a prefab", "a scene", "an asset", "a prefab or an asset"};
        errors.push_back(file + ": expected " + kExpected[static_cast<int>(expect)] + " file, found kind \"" + kind + "\"");
        return result;
    }

    FieldReader fields(m_resolver, fileName, errors);
    Builder builder(fields);
    // The default name of an asset whose file gives none: "ui/Door.json" yields "Door". Only the
    // last extension is removed, so "Door.anim.json" yields "Door.anim".
    std::filesystem::path stem = std::filesystem::path(std::string(fileName)).stem();

    if (kind == "prefab") {
        fields.RejectUnknownKeys(doc, {"schema", "kind", "root"}, {});
        auto root = doc.find("root");
        if (root == doc.end()) {
            fields.Error({}, "missing \"root\": the template's root object");
            return result;
        }
        std::unique_ptr<GameObject> built = builder.BuildRoot(*root, "root");
        builder.ApplyFields();
        // On any error the value stays null and the half-built tree is destroyed with its local
        // owner.
        if (errors.empty() && built) result.value = std::make_unique<Prefab>(std::move(built));
    } else if (kind == "scene") {
        fields.RejectUnknownKeys(doc, {"schema", "kind", "objects"}, {});
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) {
            fields.Error({}, "\"objects\" must be an array of root objects");
            return result;
        }
        std::vector<std::unique_ptr<GameObject>> roots;
        for (std::size_t i = 0; i < objects->size(); ++i) {
            if (auto built = builder.BuildRoot((*objects)[i], "objects[" + std::to_string(i) + "]")) roots.push_back(std::move(built));
        }
        // Called once after the last root, so a field in the first root may refer to an object in
        // the last one.
        builder.ApplyFields();
        // A scene is placed whole or not at all: after an error no root has been attached, and the
        // scene is as it was.
        if (errors.empty()) {
            // Every object is in before any wakes, so each Awake sees the whole scene.
            std::vector<GameObject*> placed;
            for (auto& r : roots) placed.push_back(&GameObject::AttachDormant(std::move(r), nullptr, into));
            // In a scene that isn't loaded yet the objects are placed but stay dormant here. into
            // can't be null at this point: a scene file gets past the kind check only with
            // Expect::Scene, which LoadScene and ReadScene pair with a real scene.
            if (into->IsLoaded()) {
                for (GameObject* r : placed) Lifecycle::Refresh(*r);
            }
        }
    } else {
        fields.RejectUnknownKeys(doc, {"schema", "kind", "type", "name", "fields"}, {});
        std::unique_ptr<Object> asset = builder.BuildAsset(doc, stem.string());
        builder.ApplyFields();
        if (errors.empty()) result.value = std::move(asset);
    }
    // For a scene this is the only sign of success, because the objects went into the scene and
    // value stays null.
    result.ok = errors.empty();
    return result;
}

// Load and the scene source both read through here, so the size limit kFileLimit holds for both.
bool ContentLoader::ReadFile(const std::filesystem::path& file, std::string_view fileName, std::string& text,
                             std::string& error) {
    return ReadBounded(file, fileName, kFileLimit, text, error);
}

Loaded<Object> ContentLoader::Load(const std::filesystem::path& file, Expect expect, Scene* into) const {
    // Forward slashes on every platform, so messages look the same everywhere. Read also takes an
    // asset's default name from this text.
    const std::string name = file.generic_string();
    std::string text;
    std::string error;
    if (!ReadFile(file, name, text, error)) {
        Loaded<Object> failed;
        failed.errors.push_back(error);
        return failed;
    }
    return Read(text, name, expect, into);
}

namespace {

// Moves ownership to the narrower type. The cast is unchecked and holds because the callers pass
// Expect::Prefab, for which Read stores nothing but a Prefab; after a failure the null pointer
// passes through unchanged.
template <class T>
Loaded<T> Downcast(Loaded<Object>&& loaded) {
    Loaded<T> out;
    out.ok = loaded.ok;
    out.errors = std::move(loaded.errors);
    out.value.reset(static_cast<T*>(loaded.value.release()));
    return out;
}

// Drops the value, which is null for a scene.
LoadResult Plain(Loaded<Object>&& loaded) { return LoadResult{loaded.ok, std::move(loaded.errors)}; }

}  // namespace

Loaded<Prefab> ContentLoader::LoadPrefab(const std::filesystem::path& file) const {
    return Downcast<Prefab>(Load(file, Expect::Prefab, nullptr));
}

LoadResult ContentLoader::LoadScene(const std::filesystem::path& file, Scene& into) const {
    return Plain(Load(file, Expect::Scene, &into));
}

// Returned as a plain Object because the file's "type" decides the class; the caller has to check
// which one it got.
Loaded<Object> ContentLoader::LoadAsset(const std::filesystem::path& file) const {
    return Load(file, Expect::Asset, nullptr);
}

// Opens no file: fileName serves only to label messages, while the text comes from the caller.
Loaded<Prefab> ContentLoader::ReadPrefab(std::string_view json, std::string_view fileName) const {
    return Downcast<Prefab>(Read(json, fileName, Expect::Prefab, nullptr));
}

LoadResult ContentLoader::ReadScene(std::string_view json, std::string_view fileName, Scene& into) const {
    return Plain(Read(json, fileName, Expect::Scene, &into));
}

Loaded<Object> ContentLoader::ReadAsset(std::string_view json, std::string_view fileName) const {
    return Read(json, fileName, Expect::Asset, nullptr);
}

Loaded<Object> ContentLoader::ReadPrefabOrAsset(std::string_view json, std::string_view fileName) const {
    return Read(json, fileName, Expect::PrefabOrAsset, nullptr);
}

// Shortens a path for messages: "/game/assets" and "/game/assets/scenes/Main.json" give
// "assets/scenes/Main.json". It works on the text of the paths alone, so the file needn't exist
// and links are not followed.
std::string ContentLoader::DisplayName(const std::filesystem::path& assetsDir, const std::filesystem::path& file) {
    std::filesystem::path base = assetsDir.lexically_normal();
    // A trailing slash leaves an empty last part; without this step the folder's name would be
    // missing from the result.
    if (base.filename().empty()) base = base.parent_path();
    std::filesystem::path relative = file.lexically_normal().lexically_relative(base);
    // An empty result means the paths share no common base, for example one absolute and one
    // relative; a leading ".." means the file lies outside the folder. Either way the path is
    // shown as given.
    if (relative.empty() || *relative.begin() == "..") return file.generic_string();
    return (base.filename() / relative).generic_string();
}

// The returned function keeps its own copy of the folder but only the pointer to the resolver, so
// the resolver must live as long as the function may be called.
SceneSource ContentLoader::SceneSourceFor(std::filesystem::path assetsDir, AssetResolver* resolver) {
    return [assetsDir = std::move(assetsDir), resolver](const std::string& name, Scene& into, std::string& error) {
        // An empty folder is looked up at each load, not when the source is made, so the source
        // may be created before the assets path is set.
        const std::filesystem::path dir = assetsDir.empty() ? Application::AssetsPath() : assetsDir;
        // The scene "Main" is read from scenes/Main.json below the folder.
        const std::filesystem::path file = dir / "scenes" / (name + ".json");
        const std::string display = DisplayName(dir, file);
        std::string text;
        if (!ReadFile(file, display, text, error)) {
            error = "Scene '" + name + "' can't be loaded: " + error;
            return false;
        }
        LoadResult result = ContentLoader(resolver).ReadScene(text, display, into);
        // Content problems start on a new line, one per line, since there may be several; a read
        // failure above is a single message and stays on the same line.
        if (!result.ok) error = "Scene '" + name + "' can't be loaded:\n" + result.Joined();
        return result.ok;
    };
}

}  // namespace Engine
