#pragma once
// A panel's object template, named by its GUID (the panel id): a template carrying a UIPanel.

#include "shell/base/ComponentReference.h"
#include "ui/UIPanel.h"

class PanelAssetReference : public Zarvo::Core::Utils::Meta::Scripts::Assets::ComponentReference<UIPanel> {
public:
    using ComponentReference::ComponentReference;
};
