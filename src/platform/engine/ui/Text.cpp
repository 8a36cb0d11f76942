/*
 * Registers the text component and its enums for reflection, and stores the displayed string,
 * tracing a change when tracing is active.
 */
#include "platform/engine/ui/Text.h"

#include "platform/data/Trace.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

// The && chain stops at the first failure, so Text is registered only after both enums have been.
bool RegisterText() {
    // Values run row by row, three to a row; LayoutGroup relies on this when it splits an anchor
    // with % 3 and / 3, so 7 is row 2, column 1.
    return Reflect::RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                                            {"UpperCenter", 1},
                                                            {"UpperRight", 2},
                                                            {"MiddleLeft", 3},
                                                            {"MiddleCenter", 4},
                                                            {"MiddleRight", 5},
                                                            {"LowerLeft", 6},
                                                            {"LowerCenter", 7},
                                                            {"LowerRight", 8}}) &&
           Reflect::RegisterEnum<FontStyle>("FontStyle",
                                            {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}}) &&
           Reflect::Register<Text>("Text")
               .Base<Graphic>()
               .Field("m_text", &Text::m_text)
               .Field("m_fontSize", &Text::m_fontSize)
               .Field("m_alignment", &Text::m_alignment)
               .Field("m_fontStyle", &Text::m_fontStyle)
               .Field("m_lineSpacing", &Text::m_lineSpacing);
}
namespace {
const bool registered = RegisterText();
}

void Text::SetText(std::string text) {
    if (text == m_text) return;  // a HUD sets its texts every frame; the trace keeps changes
    // The parameter is moved from here, so the trace has to read m_text.
    m_text = std::move(text);
    if (Trace::IsActive()) Trace::Write("ui_text", {{"object", GetGameObject().Path()}, {"text", m_text}});
}

}  // namespace Engine::UI
