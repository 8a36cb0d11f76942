#pragma once
// A text file as an asset (catalogue type "text"): the file's bytes, unchanged. Owned by the
// loader that made it. Main thread only.

#include "platform/object/Object.h"

#include <string>

namespace Assets {

class TextAsset : public Engine::Object {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : m_text(std::move(text)) {}

    const std::string& Text() const { return m_text; }

private:
    friend bool RegisterTextAsset();
    std::string m_text;
};

}  // namespace Assets
