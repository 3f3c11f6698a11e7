#pragma once

#include "ui/cClipboard.h"
#include "ui/cCompletionController.h"
#include "ui/cNativeComponent.h"

#include <memory>
#include <string>

namespace platform::toolkit
{
class CompletionList;
class TextEntry;
} // namespace platform::toolkit

namespace zopUI
{

class cTextField;

// The text field on the desktop: an entry (GtkEntry, or GtkSearchEntry for a
// search field) kept in step with the field's events. A field with a
// completion provider gets its completion list. Cut, copy, paste and select
// all go to the entry's editor; the availability flags stay false. The field
// is 25 high.
class cNativeTextField : public cNativeComponent, public cClipboard, private cCompletionView
{
public:
    static constexpr int kHeight = 25;

    cNativeTextField(cTextField& field, bool search);
    ~cNativeTextField() override;

    std::shared_ptr<cTextField> textField() const;
    bool isSearch() const { return mSearch; }

    // A file dropped on the field (a folder's path gets a trailing "/"): whether
    // the field's drag-and-drop options accept it, and with perform, handed to
    // them.
    bool fileDropped(std::string const& path, bool folder, bool perform);

    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;

protected:
    std::unique_ptr<cNativeView> createView() override;
    void destroyView() override;
    void setEnabled(bool enabled) override;

private:
    platform::toolkit::TextEntry* entry() const;
    void textChanged(zopCore::cString const& text);
    void placeholderChanged(zopCore::cString const& text);
    void alignmentChanged(int alignment);
    void focusChanged(bool focused);
    void setupDragDrop();
    void setupDragDrop(platform::toolkit::TextEntry& view);

    // The completion list, as the controller sees it.
    zopCore::cString viewText() const override;
    void setViewText(zopCore::cString const& text) override;
    void selectViewText() override;
    void setRows(std::vector<zopCore::cString> const& rows) override;
    size_t rowCount() const override;
    zopCore::cString rowText(size_t row) const override;
    int selectedRow() const override;
    void selectRow(int row) override;
    bool isListVisible() const override;
    void showList(Bounds const& frame) override;
    void hideList() override;
    bool isEditing() const override;

    bool mSearch;
    std::unique_ptr<cCompletionController> mController;
    std::unique_ptr<platform::toolkit::CompletionList> mList;
};

// The search field's peer.
class cNativeSearchField : public cNativeTextField
{
public:
    explicit cNativeSearchField(cTextField& field) : cNativeTextField(field, true) {}
};

} // namespace zopUI
