#pragma once
// A GUID held in content fields, as content writes it: "m_level": {"m_AssetGUID": "<32 hex digits>"}.
// Registered with the type registry as the record "AssetReference". Load it with
// AddressableLoader::LoadAssetAsync<T>(reference) or InstantiateAsync(reference.m_AssetGUID).

#include "platform/assets/Catalog.h"

#include <string>

namespace Assets {

struct AssetReference {
    std::string m_AssetGUID;

    // Set to something that can name an asset (32 lower-case hex digits).
    bool RuntimeKeyIsValid() const { return IsGuid(m_AssetGUID); }
};

}  // namespace Assets
