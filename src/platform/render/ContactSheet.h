#pragma once
// A contact sheet: rows of small pictures of the view in one image, each row under a
// title and each picture over a label of up to two lines, drawn with the UI's font
// (FontCache). Pictures shrink to thumbnails as they are added (an area average), so a
// long run keeps no full frames. Layout, top-left origin, in pixels:
//
//   gap | title of the row                                    |
//       | picture | gap | picture | ...                        |
//       | label   |     | label   |                            |  then a gap, the next row
//
// Main thread only (SDL_ttf).

#include "platform/engine/graphics/ImageFile.h"

#include <string>
#include <vector>

namespace Render {

struct SheetRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// What the runner fills, through the frontend module (FrontendModule).
class IContactSheet {
public:
    virtual ~IContactSheet() = default;
    // The new row's index.
    virtual int AddRow(std::string title) = 0;
    // At the end of the row. `frame` is scaled to the picture size whatever its own; lines
    // past ContactSheet::kLabelLines are dropped.
    virtual void AddPicture(int row, const Engine::ImageData& frame, std::vector<std::string> label) = 0;
    virtual int Rows() const = 0;
    // The whole sheet with its titles and labels. False with `error` when there is no row or
    // no font for the text; starts SDL_ttf for the call when nobody has.
    virtual bool Compose(Engine::ImageData& out, std::string& error) const = 0;
};

class ContactSheet : public IContactSheet {
public:
    // An eighth of the 1080x1920 view.
    static constexpr int kPictureWidth = 135;
    static constexpr int kPictureHeight = 240;
    static constexpr int kGap = 8;
    static constexpr int kTitleHeight = 26;
    static constexpr int kLabelHeight = 38;
    static constexpr int kLabelLines = 2;

    int AddRow(std::string title) override;
    void AddPicture(int row, const Engine::ImageData& frame, std::vector<std::string> label) override;

    int Rows() const override { return static_cast<int>(m_rows.size()); }
    int Columns() const;  // the most pictures in a row

    static SheetRect TitleRect(int row);
    static SheetRect PictureRect(int row, int column);
    static SheetRect LabelRect(int row, int column);

    bool Compose(Engine::ImageData& out, std::string& error) const override;

private:
    struct Picture {
        Engine::ImageData image;
        std::vector<std::string> label;
    };
    struct Row {
        std::string title;
        std::vector<Picture> pictures;
    };

    std::vector<Row> m_rows;
};

}  // namespace Render
