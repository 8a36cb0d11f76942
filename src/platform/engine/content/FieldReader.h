#pragma once
// The field values of one content file, read through the shared Json::ValueReader in the
// authored form (docs/CONTENT.md, "Field values"). It adds what only content has: ids local
// to the file and {"ref": <id>} / {"guid": ...} references to them, {"type", "fields"}
// pointers, and messages that name the file, object path, component and field. Every
// problem is told and reading goes on, so one pass reports them all.

#include "platform/json/ValueReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class AssetResolver;
class Object;

// Where a problem sits; each part that is set is named in the message.
struct Where {
    std::string object;     // "Root/Child"
    std::string asset;      // asset type
    std::string component;  // component type
    std::string field;      // "m_list[2].m_name"
};

class FieldReader final : public Json::ValueReader<nlohmann::json>::Hooks {
public:
    using JsonNode = nlohmann::json;
    using ValueReader = Json::ValueReader<JsonNode>;

    FieldReader(AssetResolver* resolver, std::string_view file, std::vector<std::string>& errors);

    // "<file>: object "A/B", component C, field "m_x": <problem>".
    void Error(const Where& where, const std::string& problem);
    void RejectUnknownKeys(const JsonNode& node, std::initializer_list<std::string_view> known, const Where& where);
    // Names `target` by an id for references; a null target (a component whose type failed)
    // takes the id so that references to it say nothing more.
    void RegisterId(const JsonNode& id, Object* target, const Where& where);
    // A "fields" object into `self`, a `type`; references may name any id registered so far.
    void SetFields(const JsonNode& fields, const Reflect::TypeInfo& type, void* self, const Where& where);

    static std::string Found(const JsonNode& v) { return ValueReader::DescribeKind(v); }
    static bool ReadInteger(const JsonNode& v, std::int64_t& out) { return ValueReader::WholeNumber(v, out); }

    void Report(const std::string& path, std::string_view message) override;
    bool Reference(ValueReader& reader, const JsonNode& v, const Reflect::ValueType& type, void* address) override;
    bool Pointer(ValueReader& reader, const JsonNode& v, const Reflect::ValueType& type, void* address) override;

private:
    struct IdEntry {
        Object* target;
        std::string owner;
    };

    bool NestedFields(ValueReader& reader, const JsonNode& fields, const Reflect::TypeInfo& type, void* self);

    AssetResolver* m_resolver;
    std::string m_file;
    std::vector<std::string>& m_errors;
    std::unordered_map<std::int64_t, IdEntry> m_ids;
    const Where* m_where = nullptr;  // the fields being set
    ValueReader m_reader;
};

}  // namespace Engine
