#pragma once
// The base of every panel's data: each panel class defines its own subclass, and the UI
// manager hands it to the panel untouched.

class UIPanelData {
public:
    virtual ~UIPanelData() = default;
};
