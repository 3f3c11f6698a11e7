#include "ui/native/cNativeTextField.h"

#include "platform/toolkit/TextEntry.h"
#include "ui/cDragDropOptions.h"
#include "ui/cTextField.h"
#include "ui/native/GtkStyles.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace zopUI
{

using platform::toolkit::CompletionList;
using platform::toolkit::TextEntry;

namespace
{
float xAlignOf(int alignment)
{
    switch (alignment)
    {
    case kTextAlignCenter:
        return 0.5f;
    case kTextAlignRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}
} // namespace

cNativeTextField::cNativeTextField(cTextField& field, bool search) : cNativeComponent(field), mSearch(search)
{
    field.textChanged.connect(this, [this](zopCore::cString const& t) { textChanged(t); });
    field.placeholderTextChanged.connect(this, [this](zopCore::cString const& t) { placeholderChanged(t); });
    field.textAlignmentChanged.connect(this, [this](int a) { alignmentChanged(a); });
    field.dragDropOptionsChanged.connect(this,
                                         [this](cTextField::DragDropOptionsPtr const&) { setupDragDrop(); });
}

cNativeTextField::~cNativeTextField()
{
    mList.reset();
    if (auto field = textField())
    {
        field->textChanged.disconnect(this);
        field->placeholderTextChanged.disconnect(this);
        field->textAlignmentChanged.disconnect(this);
        field->dragDropOptionsChanged.disconnect(this);
    }
}

std::shared_ptr<cTextField> cNativeTextField::textField() const
{
    return std::static_pointer_cast<cTextField>(getComponent());
}

TextEntry* cNativeTextField::entry() const
{
    return toolkitView<TextEntry>(*this);
}

std::unique_ptr<cNativeView> cNativeTextField::createView()
{
    auto const field = textField();
    if (!field)
        return nullptr;
    auto made = std::make_unique<TextEntry>(mSearch);
    TextEntry& view = *made;
    view.setClearButton(bool(field->popupItemsDataSource()));
    view.setText(field->text().toStdString());
    view.setPlaceholder(field->placeholderText().toStdString());
    view.setEditable(field->isEnabledInHierarchy());
    view.setAlignment(xAlignOf(field->textAlignment()));
    if (field->hidesText() && !mSearch)
        gtk_entry_set_visibility(GTK_ENTRY(view.widget()), FALSE);

    // The field's fixed height, unless GTK cannot draw the entry in that room.
    allowCompactHeight(view.widget());
    Size const preferred = field->getPreferredSize();
    int const height = std::max(kHeight, minimumHeight(view.widget()));
    field->setPreferredSize({preferred.width, height});
    setNativeMinimumSize({getNativeMinimumSize().width, height});
    setNativeMaximumSize({getNativeMaximumSize().width, height});

    mController = std::make_unique<cCompletionController>(field, static_cast<cCompletionView&>(*this));
    if (field->popupItemsDataSource())
    {
        mList = std::make_unique<CompletionList>(view);
        mList->setRowHeight(field->popupListRowHeight());
        mList->setOnRowClicked([this](int row) { mController->rowSelected(row); });
    }
    view.setOnChanged([this] { mController->textEdited(); });
    view.setOnFocusChanged([this](bool focused) { focusChanged(focused); });
    view.setOnCommand([this](TextEntry::Command command)
                      { return mController->command(static_cast<cCompletionController::Command>(command)); });
    // A field that selects on focus takes the keyboard with its whole text
    // selected when a click brings the keyboard to it; a click into the field
    // that has it places the cursor.
    view.setOnClick(
        [this](bool focusing)
        {
            auto const f = textField();
            return focusing && f && f->autoSelectOnFocus();
        });
    setupDragDrop(view);
    return std::make_unique<cGtkView>(std::move(made), cGtkView::kControl);
}

// A field with drag-and-drop options takes files.
void cNativeTextField::setupDragDrop(TextEntry& view)
{
    auto const field = textField();
    if (!field || !field->dragDropOptions())
    {
        view.setFileDropHandler(nullptr);
        return;
    }
    view.setFileDropHandler([this](std::string const& path, bool folder, bool perform)
                            { return fileDropped(path, folder, perform); });
}

void cNativeTextField::setupDragDrop()
{
    if (auto* view = entry())
        setupDragDrop(*view);
}

bool cNativeTextField::fileDropped(std::string const& path, bool folder, bool perform)
{
    auto const field = textField();
    auto const options = field ? field->dragDropOptions() : nullptr;
    if (!options)
        return false;
    zopIO::cFile const file(zopCore::cString(folder && !path.ends_with('/') ? path + "/" : path));
    if (!options->accepts(file))
        return false;
    if (perform)
        options->setFile(file);
    return true;
}

void cNativeTextField::destroyView()
{
    mList.reset();
    mController.reset();
    cNativeComponent::destroyView();
}

void cNativeTextField::setEnabled(bool enabled)
{
    if (auto* view = entry())
        view->setEditable(enabled);
    cNativeComponent::setEnabled(enabled);
}

// The list opens when the user types or asks for it with Down, not when the
// field takes the keyboard: it would cover what lies below the field. A field
// that selects on focus selects its text whichever way the keyboard came.
void cNativeTextField::focusChanged(bool focused)
{
    if (!mController)
        return;
    mController->setEditing(focused);
    auto const field = textField();
    if (focused && field && field->autoSelectOnFocus())
        selectAll();
    if (!focused)
        mController->hideList();
}

// The field's preferred width follows its text.
void cNativeTextField::textChanged(zopCore::cString const& text)
{
    auto* view = entry();
    auto const field = textField();
    if (!view || !field)
        return;
    view->setText(text.toStdString());
    field->setPreferredSize({view->textWidth(text.toStdString()), field->getPreferredSize().height});
}

void cNativeTextField::placeholderChanged(zopCore::cString const& text)
{
    if (auto* view = entry())
        view->setPlaceholder(text.toStdString());
}

void cNativeTextField::alignmentChanged(int alignment)
{
    if (auto* view = entry())
        view->setAlignment(xAlignOf(alignment));
}

void cNativeTextField::cut()
{
    if (auto* view = entry())
        view->cut();
}

void cNativeTextField::copy()
{
    if (auto* view = entry())
        view->copy();
}

void cNativeTextField::paste()
{
    if (auto* view = entry())
        view->paste();
}

void cNativeTextField::selectAll()
{
    if (auto* view = entry())
        view->selectAll();
}

zopCore::cString cNativeTextField::viewText() const
{
    auto* view = entry();
    return view ? zopCore::cString(view->text()) : zopCore::cString();
}

void cNativeTextField::setViewText(zopCore::cString const& text)
{
    if (auto* view = entry())
        view->setText(text.toStdString());
}

void cNativeTextField::selectViewText()
{
    selectAll();
}

void cNativeTextField::setRows(std::vector<zopCore::cString> const& rows)
{
    if (!mList)
        return;
    std::vector<std::string> texts;
    for (auto const& row : rows)
        texts.push_back(row.toStdString());
    mList->setRows(texts);
}

size_t cNativeTextField::rowCount() const
{
    return mList ? mList->rowCount() : 0;
}

zopCore::cString cNativeTextField::rowText(size_t row) const
{
    return mList ? zopCore::cString(mList->rowText(row)) : zopCore::cString();
}

int cNativeTextField::selectedRow() const
{
    return mList ? mList->selectedRow() : -1;
}

void cNativeTextField::selectRow(int row)
{
    if (mList)
        mList->selectRow(row);
}

bool cNativeTextField::isListVisible() const
{
    return mList && mList->isVisible();
}

void cNativeTextField::showList(Bounds const& frame)
{
    if (!mList)
        return;
    mList->setGeometry(frame.x, frame.width, frame.height);
    mList->show();
}

void cNativeTextField::hideList()
{
    if (mList)
        mList->hide();
}

bool cNativeTextField::isEditing() const
{
    auto* view = entry();
    return view && view->hasFocus();
}

} // namespace zopUI
