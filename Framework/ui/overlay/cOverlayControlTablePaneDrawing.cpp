/*
 * Measures a table pane's rows, header, index letters and columns, then paints them through an
 * overlay renderer. Layout stores the sizes in members and drawing reads them back, so layout has
 * to run on a renderer before the first draw; draw itself lays out again only when the scroll bar
 * appears or goes. Painting runs from the background through the header, then row by row to the
 * cells, and ends with scroll bar, index and border. One text region serves both measuring and
 * painting, so its font size, text, alignment and padding are shared state that a method must set
 * before use and restore where others rely on it.
 */
#include "core/cString.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "ui/cTableColumn.h"
#include "ui/overlay/OverlayTablePaneTheme.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTablePane.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <algorithm>
#include <cmath>

// Measuring and drawing of the overlay table pane.

namespace zopUI
{
namespace
{

using namespace tablePaneTheme;

// Side of the box drawn when a check cell has no image set, and the least picture width that
// layoutColumns reserves in a column without a button.
constexpr float kCheckBoxSize = 12;
constexpr float kMinimumButtonSize = 10;
// Taken off on both sides, so a picture gets the cell's width and height less 8.
constexpr float kCellImageInset = 4;

bool isButton(cTableColumn const& column)
{
    return column.type() == TableColumnType::Button;
}

bool isToggle(cTableColumn const& column)
{
    return column.type() == TableColumnType::CheckBox || column.type() == TableColumnType::TriStateCheckBox;
}

// The column's first picture: a button's normal image, a toggle's checked one.
zopUI::cImageSet::ImagePtr firstImage(cTableColumn const& column)
{
    // The result may be null, for a missing set as well as for other column types. Callers test it
    // before asking for a size.
    if (isButton(column))
        return column.buttonImageSet(0) ? column.buttonImageSet(0)->getImage(cImageButtonImageSet::kNormal)
                                        : nullptr;
    if (isToggle(column) && column.toggleButtonImageSet(0))
        return column.toggleButtonImageSet(0)->checkedImage();
    return nullptr;
}

// The image drawn at its size, shrunk to the cell less the inset, centred.
void drawFitted(cOverlayControlRenderer& renderer, zopImaging::cImage const& image,
                cOverlayControlTablePane::RectF const& cell)
{
    // Width and height are limited separately, so the picture's proportions can change, and it is
    // not enlarged. A 40 by 30 image in a 100 by 24 cell is drawn 40 by 16, starting 30 right of
    // the cell's left edge and 4 below its top.
    int const w =
        std::min(static_cast<int>(image.getSize().x), static_cast<int>(cell.width - 2 * kCellImageInset));
    int const h =
        std::min(static_cast<int>(image.getSize().y), static_cast<int>(cell.height - 2 * kCellImageInset));
    renderer.drawImage(
        image, static_cast<int>(std::floor(cell.x + cell.width / 2 - static_cast<float>(w) / 2)),
        static_cast<int>(std::floor(cell.y + cell.height / 2 - static_cast<float>(h) / 2)), w, h);
}

// Button titles use this alignment too. Combining the two flags gives an integer, hence the cast
// back to the enumeration.
constexpr auto kHeaderAlignment = static_cast<zopGraphics::Alignment>(zopGraphics::kAlignHorizontalCenter |
                                                                      zopGraphics::kAlignVerticalCenter);

} // namespace

// Takes the key of a theme entry, not a size. The size stays on the shared text region's font
// until the next call, so the methods here that switch to the row or index size go back to
// kIntFontSize when they finish. A region without a font is left alone, and an unchanged size is
// not set again.
void cOverlayControlTablePane::setFontSize(int32_t themeInt)
{
    int32_t const size = getInt(themeInt);
    if (auto font = mTextRegion->getFont(); font && font->getSize() != size)
        font->setSize(size);
}

// Fills in what has not been measured yet and then always recomputes the column widths. A zero row
// height, a zero header height and an empty list of letter widths mean "not measured", so a change
// of font, theme or row pictures takes effect here only after the matching member has been reset.
void cOverlayControlTablePane::layout(cOverlayControlRenderer& renderer)
{
    // Custom items answer their own heights.
    if (mRowHeight == 0 && !mCustomItemFactory)
        measureRows(renderer);
    if (mHeaderHeight == 0)
    {
        setFontSize(kIntRowFontSize);
        // One capital stands for the line height; the titles themselves are not measured for it,
        // so a title with several lines does not make the header taller.
        mTextRegion->setText("W");
        mHeaderHeight = std::ceil(renderer.measureText(*mTextRegion).height);
    }
    if (mIndexVisible && mIndexLetterWidths.empty())
        measureIndex(renderer);
    // Runs after the measuring steps and on each layout, because the widths depend on the content
    // rectangle, which changes with the scroll bar.
    layoutColumns(renderer);
    setFontSize(kIntFontSize);
}

// Takes the largest of the text height, the minimum height and the tallest first picture of a
// column. With 20 for the text, a minimum of 24 and a 32 high picture, a row becomes 32 high.
void cOverlayControlTablePane::measureRows(cOverlayControlRenderer& renderer)
{
    setFontSize(kIntRowFontSize);
    // Builds as many lines as a row shows, so that the renderer's own line spacing is counted.
    // Three lines per row give W three times with two breaks between; one line or fewer gives a
    // single W.
    zopCore::cString lines("W");
    for (int32_t i = 1; i < mLinesPerRow; ++i)
        lines += "\r\nW";
    mTextRegion->setText(lines);
    mRowHeight = std::ceil(renderer.measureText(*mTextRegion).height);
    mRowPadding = static_cast<float>(getInt(kIntRowPadding));
    setFontSize(kIntFontSize);
    // A negative minimum means that none is set.
    if (mMinimumRowHeight >= 0)
        mRowHeight = std::max(mRowHeight, static_cast<float>(mMinimumRowHeight));
    // Only the picture from firstImage counts, at its full height. drawFitted later keeps its
    // inset from the cell, so a picture that sets the row height may still be drawn smaller than
    // its own size.
    for (auto const& column : mColumns)
        if (auto const image = firstImage(*column))
            mRowHeight = std::max(mRowHeight, static_cast<float>(image->getSize().y));
}

// Measures the whole alphabet in one go and takes letter widths from the boundaries between
// characters. The widths are matched to mIndexLetters by position, so entry 0 gets the width of A
// and entry 1 that of B.
void cOverlayControlTablePane::measureIndex(cOverlayControlRenderer& renderer)
{
    setFontSize(kIntIndexFontSize);
    mTextRegion->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    std::vector<float> const boundaries = renderer.getCharacterBoundaries(*mTextRegion);
    mIndexLetterHeight = renderer.measureText(*mTextRegion).height;
    setFontSize(kIntRowFontSize);
    // Each letter's width: the step from its boundary to the next. A surface
    // that reports no boundaries gives the letters an average width.
    mIndexLetterWidths.assign(mIndexLetters.size(), renderer.measureText(*mTextRegion).width /
                                                        static_cast<float>(mIndexLetters.size()));
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. Boundaries at
    // 0, 9 and 17 give widths of 9 and 8; letters beyond the last boundary keep the average.
    for (size_t i = 0; i + 1 < boundaries.size() && i < mIndexLetterWidths.size(); ++i)
        mIndexLetterWidths[i] = boundaries[i + 1] - boundaries[i];
}

// Works in two passes: the first finds the width each fixed column needs, the second hands the
// remaining room to the fill columns. The result has one entry per column in the same order, which
// drawCells checks before it uses the widths.
void cOverlayControlTablePane::layoutColumns(cOverlayControlRenderer& renderer)
{
    float const padding = static_cast<float>(getInt(kIntColumnPadding));
    mColumnWidths.clear();
    size_t flexible = 0;
    float widest = 0;
    for (auto const& column : mColumns)
    {
        if (column->isFillColumn())
        {
            ++flexible;
            // The zero holds the column's place, so that indexes into the widths and the columns
            // stay in step until the share is known.
            mColumnWidths.push_back(0);
            continue;
        }
        float w = 0;
        if (mHeaderVisible)
        {
            mTextRegion->setText(column->headerText());
            w = renderer.measureText(*mTextRegion).width;
        }
        auto const picture = firstImage(*column);
        float const image = picture ? static_cast<float>(picture->getSize().x) : 0;
        // A button's title is its content, so it is measured even when the header is hidden. A
        // picture replaces the title in this sum, though a visible header still keeps the column
        // at least as wide as its title.
        if (isButton(*column))
        {
            mTextRegion->setText(column->headerText());
            w = std::max(w, image > 0 ? 2 * padding + image
                                      : 2 * padding + renderer.measureText(*mTextRegion).width + 4);
        }
        else
            w = std::max(w, 2 * padding + (image > 0 ? image : kCheckBoxSize));
        // The column's own width is a lower limit here, not an exact size: wider content wins.
        w = std::max(w, column->width());
        widest = std::max(widest, w);
        mColumnWidths.push_back(w);
    }
    // The room the columns share: the scroll bar and the index are left out
    // once, by the content rectangle, and so is the drag handle.
    float const available =
        getContentRect(kContentCheck | kContentHandle | kContentIndex | kContentScrollBar | kContentInset)
            .width;
    float fixed = 0;
    for (float const width : mColumnWidths)
        fixed += width + 2 * padding;
    float const share = flexible > 0 ? (available - fixed) / static_cast<float>(flexible) : 0;
    for (size_t i = 0; i < mColumns.size(); ++i)
    {
        // When the fixed columns already need more than the available room, the share is negative
        // and the fill columns shrink to zero width.
        if (mColumns[i]->isFillColumn())
            mColumnWidths[i] = std::max(share, 0.0f);
        else if (mUniformColumnWidth)
            mColumnWidths[i] = widest;
    }
}

void cOverlayControlTablePane::draw(cOverlayControlRenderer& renderer)
{
    bool const barVisible = isScrollBarVisible();
    // The scroll bar takes room from the content rectangle, so the widths from the last layout no
    // longer fit once it appears or goes. This has to come before anything is painted, since
    // header and rows both read those widths.
    if (barVisible != mScrollBarWasVisible)
    {
        layout(renderer);
        mScrollBarWasVisible = barVisible;
    }
    int const width = getBounds().width;
    int const height = getBounds().height;
    renderer.setColor(getColor(kColorBackground));
    renderer.fillRect(0, 0, width, height, 0, false);
    if (mHeaderVisible && !mColumns.empty())
        drawHeader(renderer);
    drawRows(renderer);
    if (barVisible)
        drawScrollBar(renderer);
    if (mIndexVisible)
        drawIndex(renderer);
    // Painted last, so that rows, scroll bar and index do not cover the frame.
    if (mBorder)
    {
        renderer.setColor(getColor(kColorBorder));
        renderer.drawRect(0, 0, width, height, getInt(kIntBorder),
                          static_cast<float>(getInt(kIntBorderRadius)), false);
    }
}

void cOverlayControlTablePane::drawHeader(cOverlayControlRenderer& renderer)
{
    float const pad = mBorder ? static_cast<float>(getInt(kIntBorder)) : 0;
    float const header = getHeaderHeight();
    float const padding = static_cast<float>(getInt(kIntColumnPadding));
    auto const inset = static_cast<float>(getInt(kIntRowInset));
    renderer.setColor(getColor(kColorLine));
    // Lies one unit above the header's bottom edge and stops short of the border on both sides.
    renderer.drawLine(1.0f, pad, header - 1, static_cast<float>(getBounds().width) - pad - 1, header - 1);
    // The titles take the font the header was measured with. A title fills
    // the header's height, centred where the inset box between the dividers
    // is: that box is shorter than a line of text, and the surface clips a
    // text to its bounds.
    setFontSize(kIntRowFontSize);
    float x = inset;
    // The second bound matters when the columns have changed since the last layout: titles without
    // a stored width are left out.
    for (size_t i = 0; i < mColumns.size() && i < mColumnWidths.size(); ++i)
    {
        mTextRegion->setBounds({x, 0, mColumnWidths[i], header}, true);
        mTextRegion->setText(mColumns[i]->headerText());
        mTextRegion->setTextColor(getColor(kColorText));
        mTextRegion->setAlignment(kHeaderAlignment);
        renderer.drawTextRegion(*mTextRegion);
        // A column advances by its width plus twice the padding, with the divider in the middle of
        // the gap, and drawCells uses the same step. From x = 4 with width 80 and padding 5, the
        // divider stands at 89 and the next title starts at 94.
        x += mColumnWidths[i] + padding;
        if (i + 1 < mColumns.size())
        {
            renderer.setColor(getColor(kColorLine));
            renderer.drawLine(1.0f, x, 4.0f, x, header - 4);
        }
        x += padding;
    }
    setFontSize(kIntFontSize);
}

// Paints from the first visible row until a row starts below the visible area, so the cost depends
// on the rows in view and not on the row count. mRowsDrawn includes rows that are only partly
// visible, and stays 0 without a data source.
void cOverlayControlTablePane::drawRows(cOverlayControlRenderer& renderer)
{
    mRowsDrawn = 0;
    if (!getDataSource())
        return;
    float const header = getHeaderHeight();
    float const pad = mBorder ? static_cast<float>(getInt(kIntBorder)) : 0;
    setFontSize(kIntRowFontSize);
    Point const origin = renderer.getTranslation();
    // The clip takes the current translation into account, while the rows are drawn in the pane's
    // own coordinates. It keeps a partly scrolled row from painting over the header. It must be
    // ended before the method returns, or later drawing would be cut off too.
    renderer.clip(origin.x, origin.y + static_cast<int>(pad + header) + 1, getBounds().width,
                  static_cast<int>(getVisibleRowsHeight()), 0, true);
    // Rows are placed below the header: the same place that hit tests find them.
    float const bottom = pad + header + getVisibleRowsHeight();
    uint64_t const count = getRowCount();
    int64_t const first = getFirstVisibleRow();
    // Testing row >= 0 first keeps the cast to unsigned valid, and a negative first row draws
    // nothing.
    for (int64_t row = first; row >= 0 && static_cast<uint64_t>(row) < count; ++row)
    {
        // getRowRect leaves the header out, so its height is added here and again in drawRow.
        float const rowTop = getRowRect(row, 15, true).y + header;
        if (rowTop > bottom)
            break;
        drawRow(renderer, row, rowTop);
        ++mRowsDrawn;
    }
    renderer.endClip();
    setFontSize(kIntFontSize);
}

// Paints one row from back to front: check mark and drag handle, highlight, cells, then separator
// or insertion line. It uses the data source without a test, so it may only be called while one is
// set, as drawRows ensures.
void cOverlayControlTablePane::drawRow(cOverlayControlRenderer& renderer, int64_t row, float rowTop)
{
    auto const source = getDataSource();
    float const header = getHeaderHeight();
    IndexPath const path = getDrawIndexPath(row);
    RectF padded = getRowRect(row, 15, true);
    RectF r = getRowRect(row, 15, false);
    padded.y += header;
    r.y += header;
    bool const selectable = source->isRowSelectable(path);
    if (isCheckMode() && selectable && !mDragging)
    {
        // kContentCheck is left out of these flags, so the rectangle still begins at the check
        // column; drawCells includes it and starts to the right of that column.
        RectF const content =
            getContentRect(kContentHandle | kContentIndex | kContentScrollBar | kContentInset);
        // Without a check column, or with one that has no image sets, a null set is passed and
        // drawCheckCell draws its plain box.
        drawCheckCell(renderer, isIndexPathSelected(path) ? 1 : 0, true,
                      mCheckColumn
                          ? mCheckColumn->imageSets().empty() ? nullptr : mCheckColumn->imageSets()[0]
                          : nullptr,
                      {content.x, r.y, getCheckColumnWidth(), r.height});
    }
    // During a drag only the dragged row keeps its handle, and the check marks of all rows are
    // left out.
    if (mDragHandleVisible && selectable && (!mDragging || row == mDraggedRow))
    {
        RectF const handle = getDragHandleRect();
        drawDragHandle(renderer, {handle.x, r.y, handle.width, r.height}, row == mDraggedRow);
    }
    // An insert index names the gap before that row. Index 3 therefore marks the gap from both
    // sides, below row 2 and above row 3, and an index equal to the row count marks the end of the
    // list below the last row. The value -1 means no target.
    bool const insertBelow = mDragHandleVisible && mDropInsertIndex != -1 && mDropInsertIndex == row + 1;
    bool const insertAbove = mDragHandleVisible && mDropInsertIndex != -1 && mDropInsertIndex == row;
    bool const dropOnto = mDragHandleVisible && mDropOntoRow != -1 && mDropOntoRow == row;
    // A row that would receive the drop is highlighted whatever the selection style; selected rows
    // are highlighted only in style 0.
    if ((mSelectionStyle == 0 || dropOnto) && (isIndexPathSelected(path) || dropOnto))
    {
        int const inset = getInt(kIntRowInset) / 2;
        renderer.setColor(getColor(kColorHighlight));
        renderer.fillRect(static_cast<int>(padded.x) + inset, static_cast<int>(padded.y) + inset,
                          static_cast<int>(padded.width) - 2 * inset,
                          static_cast<int>(padded.height) - 2 * inset,
                          static_cast<float>(getInt(kIntHighlightRadius)), false);
    }
    // Has to follow the highlight, which would otherwise cover the cells.
    drawCells(renderer, path, row, r);
    RectF const content = getContentRect(kContentScrollBar | kContentIndex | kContentHeader);
    auto const separatorInset = static_cast<float>(getInt(kIntSeparatorInset));
    // The last row gets no separator, and neither does a row with the insertion line below it,
    // where the two would crowd the same gap.
    if (static_cast<uint64_t>(row) + 1 < getRowCount() && mRowSeparators && !insertBelow)
    {
        float const lineWidth = static_cast<float>(getInt(kIntSeparatorWidth));
        float const spacing = static_cast<float>(getInt(kIntSeparatorSpacing));
        // Centres the line in the spacing between rows. With spacing 5 and line width 1, it lies 1
        // + 2 = 3 below the row's rectangle.
        float const y = padded.y + padded.height + 1 + (spacing - lineWidth) / 2;
        renderer.setColor(getColor(kColorLine));
        renderer.drawLine(std::max(lineWidth, 1.0f), content.x + separatorInset, y,
                          content.x + content.width - separatorInset, y);
    }
    if (insertAbove || insertBelow)
    {
        float const y = std::floor(insertAbove ? rowTop : rowTop + padded.height);
        renderer.setColor(getColor(kColorInsertion));
        renderer.drawLine(2.0f, separatorInset / 2, y, content.x + content.width - separatorInset / 2, y);
    }
}

void cOverlayControlTablePane::drawCells(cOverlayControlRenderer& renderer, IndexPath const& path,
                                         int64_t row, RectF const& r)
{
    auto const source = getDataSource();
    bool const rowEnabled = source->isRowEnabled(path);
    bool const paneEnabled = isEnabled();
    // Without columns, or while the widths do not match the columns because no layout has run
    // since they changed, the row is painted as one item across the content. The size test also
    // protects the indexing of mColumnWidths further down.
    if (mColumns.empty() || mColumnWidths.size() != mColumns.size())
    {
        if (mCustomItemFactory)
        {
            paintCustomItem(renderer, path, r, rowEnabled);
            return;
        }
        RectF const c = getContentRect(kContentCheck | kContentHandle | kContentIndex | kContentScrollBar |
                                       kContentInset);
        bool const enabled = !isCheckMode() && rowEnabled && source->isCellEnabled(path, 0);
        drawTextCell(renderer, source->getText(path, 0), path, row, 0, {c.x, r.y, c.width, r.height},
                     enabled && paneEnabled, source->getTextColor(path, 0));
        return;
    }
    float const padding = static_cast<float>(getInt(kIntColumnPadding));
    // These flags must stay the same as those in layoutColumns, or the cells would start outside
    // the room their widths were computed for.
    float x =
        getContentRect(kContentCheck | kContentHandle | kContentIndex | kContentScrollBar | kContentInset).x;
    for (size_t i = 0; i < mColumns.size(); ++i)
    {
        cTableColumn const& column = *mColumns[i];
        bool const enabled = source->isCellEnabled(path, i) && rowEnabled;
        // Depends on the row and the cell only. Disabling the whole pane greys the cells but does
        // not hide them, and text cells ignore this flag.
        bool const hidden = !enabled && column.hideOnDisabled();
        RectF const cell{x, r.y, mColumnWidths[i], r.height};
        x += mColumnWidths[i] + 2 * padding;
        // A negative index from the source counts as 0, and one past the end gives null. With a
        // null set, the check and button cells fall back to their drawn shapes.
        auto const images = [&column, &source, &path, i]() -> std::shared_ptr<cImageSet>
        {
            auto const index = static_cast<size_t>(std::max(source->getImageSetIndex(path, i), 0));
            return index < column.imageSets().size() ? column.imageSets()[index] : nullptr;
        };
        switch (column.type())
        {
        case TableColumnType::CheckBox:
            if (!hidden)
                drawCheckCell(renderer, source->getCheckState(path, i) ? 1 : 0, enabled && paneEnabled,
                              images(), cell);
            break;
        case TableColumnType::TriStateCheckBox:
            if (!hidden)
                drawCheckCell(renderer, source->getTriState(path, i), enabled && paneEnabled, images(), cell);
            break;
        case TableColumnType::Button:
            if (!hidden)
            {
                // The hover cell holds the column first and the row second. A button lights up
                // only while some cell is pressed and the pointer is over this one, and it looks
                // pressed only if the touch is down as well.
                bool const highlighted = mPressedCell.first != -1 &&
                                         mHoverCell.first == static_cast<int64_t>(i) &&
                                         mHoverCell.second == row;
                drawButtonCell(renderer, enabled && paneEnabled, highlighted, highlighted && mTouchDown,
                               source->getText(path, i), images(), cell);
            }
            break;
        default:
            drawTextCell(renderer, source->getText(path, i), path, row, i, cell, enabled && paneEnabled,
                         source->getTextColor(path, i));
            break;
        }
    }
}

void cOverlayControlTablePane::drawTextCellDefault(cOverlayControlRenderer& renderer,
                                                   zopCore::cString const& text, int32_t alignment,
                                                   bool enabled, Color const& color, RectF const& cell)
{
    mTextRegion->setBounds(cell, true);
    mTextRegion->setAlignment(
        static_cast<zopGraphics::Alignment>(alignment | zopGraphics::kAlignVerticalCenter));
    // Disabled wins over a colour from the data source, and kClear stands for "no colour given",
    // which selects the theme's text colour.
    Color const shown = !enabled                 ? getColor(kColorDisabledText)
                        : color == Color::kClear ? getColor(kColorText)
                                                 : color;
    mTextRegion->setTextColor(shown);
    mTextRegion->setText(text);
    mTextRegion->setPadding(3);
    renderer.drawTextRegion(*mTextRegion);
    // Header titles, button titles and index letters use the same region and do not set a padding
    // themselves, so it has to go back to 0.
    mTextRegion->setPadding(0);
}

// State 1 is checked and 2 is the third state; in the drawn box, other values leave it empty. An
// image set of the toggle kind replaces the box entirely, so if it has no image for the state
// nothing is drawn.
void cOverlayControlTablePane::drawCheckCell(cOverlayControlRenderer& renderer, int32_t state, bool enabled,
                                             std::shared_ptr<cImageSet> const& images, RectF const& cell)
{
    if (auto const toggles = std::dynamic_pointer_cast<cImageToggleButtonImageSet>(images))
    {
        if (auto const image = toggles->toggleImage(static_cast<int>(state), enabled, false, false))
        {
            Color const colour = renderer.getColor();
            // Keeps the current tint but makes it opaque, so that an alpha left by an earlier
            // drawing step is not in force for the image.
            renderer.setColor({colour.red, colour.green, colour.blue, 1});
            drawFitted(renderer, *image, cell);
        }
        return;
    }
    // Rounded to whole units to keep the thin outline sharp. For a cell at y 20 with height 25, 20
    // + 12.5 - 6 = 26.5 becomes 27.
    float const bx = std::round(cell.x + cell.width / 2 - kCheckBoxSize / 2);
    float const by = std::round(cell.y + cell.height / 2 - kCheckBoxSize / 2);
    renderer.setColor(getColor(kColorLine));
    renderer.drawRect(bx, by, kCheckBoxSize, kCheckBoxSize, 1.0f, 0, false);
    if (state == 2)
        renderer.drawLine(2.0f, bx + 3, by + 6, bx + 10, by + 6);
    else if (state == 1)
    {
        // Offsets from the box's corner, joined into one continuous line of eight segments. It
        // runs along the tick three times, each pass one unit lower, which makes the mark thicker
        // than its 1 unit strokes.
        static constexpr float kMark[][2] = {{3, 5}, {5, 7}, {9, 3}, {9, 4}, {5, 8},
                                             {3, 6}, {3, 7}, {5, 9}, {10, 4}};
        for (size_t i = 0; i + 1 < std::size(kMark); ++i)
            renderer.drawLine(1.0f, bx + kMark[i][0], by + kMark[i][1], bx + kMark[i + 1][0],
                              by + kMark[i + 1][1]);
    }
}

void cOverlayControlTablePane::drawButtonCell(cOverlayControlRenderer& renderer, bool enabled,
                                              bool highlighted, bool pressed, zopCore::cString const& text,
                                              std::shared_ptr<cImageSet> const& images, RectF const& cell)
{
    // As with check cells, a matching image set rules out the drawn button, and the title is then
    // not painted either.
    if (auto const buttons = std::dynamic_pointer_cast<cImageButtonImageSet>(images))
    {
        if (auto const image = buttons->getImage(enabled, highlighted, pressed))
            drawFitted(renderer, *image, cell);
        return;
    }
    auto const p = static_cast<float>(getInt(kIntRowInset));
    // The minimum may make the box larger than the inset allows, or than a very small cell; it
    // stays centred either way. In a cell 14 high with inset 3, the height goes from 8 up to 10
    // and the box starts 2 below the cell's top.
    float const w = std::max(cell.width - 2 * p, kMinimumButtonSize);
    float const h = std::max(cell.height - 2 * p, kMinimumButtonSize);
    RectF const box{std::round(cell.x + (cell.width - w) / 2), std::round(cell.y + (cell.height - h) / 2), w,
                    h};
    // The order decides between states: disabled hides pressed, and pressed hides highlighted.
    renderer.setColor(getColor(!enabled      ? kColorButtonDisabled
                               : pressed     ? kColorButtonPressed
                               : highlighted ? kColorButtonHighlighted
                                             : kColorButton));
    renderer.fillRect(box, 0, false);
    renderer.setColor(getColor(kColorLine));
    renderer.drawRect(box, 1.0f, 0, false);
    // Centred on the box; the row's height keeps a title taller than the box whole.
    mTextRegion->setBounds({box.x, cell.y, box.width, cell.height}, true);
    mTextRegion->setAlignment(kHeaderAlignment);
    mTextRegion->setTextColor(getColor(enabled ? kColorText : kColorDisabledText));
    mTextRegion->setText(text);
    renderer.drawTextRegion(*mTextRegion);
}

void cOverlayControlTablePane::drawDragHandle(cOverlayControlRenderer& renderer, RectF const& cell,
                                              bool highlighted)
{
    // A missing set and a set without an image for this state both lead to the drawn bars, unlike
    // the check and button cells, which draw nothing in the second case.
    if (auto const image =
            mDragHandleImageSet ? mDragHandleImageSet->getImage(true, highlighted, mDragging) : nullptr)
    {
        int const w = std::min(static_cast<int>(image->getSize().x), static_cast<int>(cell.width) - 4);
        int const h = std::min(static_cast<int>(image->getSize().y), static_cast<int>(cell.height) - 4);
        renderer.drawImage(
            *image, static_cast<int>(std::floor(cell.x + cell.width / 2 - static_cast<float>(w) / 2)),
            static_cast<int>(std::floor(cell.y + cell.height / 2 - static_cast<float>(h) / 2)), w, h);
        return;
    }
    // Three short bars: the handle drawn without images.
    renderer.setColor(getColor(highlighted ? kColorText : kColorLine));
    float const cx = cell.x + cell.width / 2;
    float const cy = cell.y + cell.height / 2;
    for (float dy : {-4.0f, 0.0f, 4.0f})
        renderer.drawLine(2.0f, cx - 8, cy + dy, cx + 8, cy + dy);
}

void cOverlayControlTablePane::drawScrollBar(cOverlayControlRenderer& renderer)
{
    renderer.setColor(getColor(kColorTrack));
    // The track goes first because thumb and arrow fields are painted on top of it.
    renderer.fillRect(getScrollBarRect(false), 0, false);
    renderer.setColor(getColor(mThumbGrabbed ? kColorThumbGrabbed
                               : mOverThumb  ? kColorThumbHovered
                                             : kColorThumb));
    renderer.fillRect(getScrollThumbRect(), 2, false);
    drawArrow(renderer, 0);
    drawArrow(renderer, 1);
}

// Draws an arrowhead from seven short vertical strokes, with 0 pointing up and 1 pointing down. An
// arrow at rest has the track's colour behind it, so only the head stands out.
void cOverlayControlTablePane::drawArrow(cOverlayControlRenderer& renderer, int32_t which)
{
    auto const index = static_cast<size_t>(which);
    RectF const r = getScrollArrowRect(which);
    renderer.setColor(getColor(mArrowPressed[index] ? kColorThumbGrabbed
                               : mOverArrow[index]  ? kColorThumbHovered
                                                    : kColorTrack));
    renderer.fillRect(r, 0, false);
    renderer.setColor(getColor(mArrowPressed[index] ? kColorArrowPressed
                               : mOverArrow[index]  ? kColorArrowHovered
                                                    : kColorArrow));
    float const cx = std::floor(r.x + r.width / 2);
    float const cy = std::floor(r.y + r.height / 2);
    // The sign mirrors the shape about the centre. With cy = 50, the upward arrow has its middle
    // stroke from 47 to 49 and its outer ones from 50 to 52; the downward one has them from 53 to
    // 51 and from 50 to 48.
    float const d = which == 0 ? 1.0f : -1.0f;
    float const e = cy - 3 * d;
    renderer.drawLine(1.0f, cx, e, cx, e + 2 * d);
    for (int i = 1; i <= 3; ++i)
    {
        auto const f = static_cast<float>(i);
        renderer.drawLine(1.0f, cx - f, e + f * d, cx - f, e + (f + 2) * d);
        renderer.drawLine(1.0f, cx + f, e + f * d, cx + f, e + (f + 2) * d);
    }
}

void cOverlayControlTablePane::drawIndex(cOverlayControlRenderer& renderer)
{
    // The loop below indexes the widths by letter, so nothing is drawn until layout has measured
    // every letter.
    if (mIndexLetters.empty() || mIndexLetterWidths.size() < mIndexLetters.size())
        return;
    setFontSize(kIntIndexFontSize);
    RectF const r = getIndexRect();
    sLetterStep const step = letterStep();
    float const cx = r.x + r.width / 2;
    float y = r.y + step.spacing;
    // step.step is the number of letters left out between two drawn ones: 0 draws them all, 1
    // every second one. A highlighted letter that is left out shows no highlight.
    for (size_t i = 0; i < mIndexLetters.size(); i += static_cast<size_t>(step.step + 1))
    {
        float const w = mIndexLetterWidths[i];
        // Each letter is centred by its own width. The extra unit leaves room for rounding, as
        // text is clipped to its bounds.
        mTextRegion->setBounds({cx - w / 2, y, w + 1, mIndexLetterHeight}, true);
        mTextRegion->setText(mIndexLetters[i]);
        bool const highlighted = mIndexHighlighted && static_cast<int32_t>(i) == mIndexLetter;
        mTextRegion->setTextColor(getColor(highlighted ? kColorText : kColorIndex));
        renderer.drawTextRegion(*mTextRegion);
        // With the top at 30, spacing 2 and letters 10 high, the letters start at 32, 44 and 56.
        y += step.spacing + mIndexLetterHeight;
    }
    setFontSize(kIntFontSize);
}

} // namespace zopUI
