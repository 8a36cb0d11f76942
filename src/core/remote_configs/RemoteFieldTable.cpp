/*
 * Holds the one map from class to remote members; lookups use find, so asking about an
 * unregistered class adds no entry.
 */
#include "core/remote_configs/RemoteFieldTable.h"

namespace Zarvo::Core::RemoteConfigs {

std::unordered_map<std::type_index, std::vector<RemoteMember>>& RemoteFieldTable::Tables() {
    // Built on first use, so registrations in other .cpp files can run in any order during static
    // initialisation.
    static std::unordered_map<std::type_index, std::vector<RemoteMember>> tables;
    return tables;
}

const std::vector<RemoteMember>* RemoteFieldTable::Of(std::type_index type) {
    const auto& tables = Tables();
    const auto it = tables.find(type);
    return it == tables.end() ? nullptr : &it->second;
}

}  // namespace Zarvo::Core::RemoteConfigs
