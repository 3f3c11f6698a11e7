#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cComponent.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zopUI
{

class cDragDropOptions;

// The text alignment of a field: 2 centres, 4 right-aligns, anything else
// left-aligns.
enum TextAlignment : int32_t
{
    kTextAlignLeft = 1,
    kTextAlignCenter = 2,
    kTextAlignRight = 4
};

// What picking an entry of the completion list does (flags).
enum TextFieldPopupBehavior : int32_t
{
    kPopupPutsEntryIntoField = 1,
    kPopupClosesList = 2
};

// Keys of the completion list's presentation settings.
enum TextFieldPopupListProperty : int32_t
{
    // An Insets value around the list window; all 0 by default.
    kPopupListInsets = 0,
    // An int row height; 24 by default.
    kPopupListRowHeight = 1
};

// A single-line text field with its presentation settings and an optional
// completion list: the provider gives the entries offered for the typed text
// and the peer shows them below the field.
//
// setText is veto-able: listeners of textWillChange see (new, current) and may
// rewrite the new text; a text brought back to the current one changes nothing.
class cTextField : public cComponent
{
public:
    using CompletionProvider = std::function<std::vector<zopCore::cString>(zopCore::cString const&)>;
    using DragDropOptionsPtr = std::shared_ptr<cDragDropOptions>;

    cTextField() : cComponent(false) {}

    zopCore::EventBase<> editingBegan;
    zopCore::EventBase<> editingEnded;
    zopCore::EventBase<zopCore::cString const&> textChanged;
    zopCore::EventBase<zopCore::cString&, zopCore::cString const&> textWillChange;
    zopCore::EventBase<zopCore::cString const&> placeholderTextChanged;
    zopCore::EventBase<DragDropOptionsPtr const&> dragDropOptionsChanged;
    zopCore::EventBase<int> lineBreakModeChanged;
    zopCore::EventBase<int> textAlignmentChanged;
    // (row, entry) of the completion list entry the user picked.
    zopCore::EventBase<uint64_t, zopCore::cString const&> completionSelected;

    zopCore::cString const& text() const { return mText; }
    // Answers whether the text changed.
    bool setText(zopCore::cString text);
    zopCore::cString placeholderText() const { return mPlaceholder; }
    void setPlaceholderText(zopCore::cString const& text);
    bool autoSelectOnFocus() const { return mAutoSelectOnFocus; }
    void setAutoSelectOnFocus(bool select) { mAutoSelectOnFocus = select; }
    DragDropOptionsPtr dragDropOptions() const { return mDragDropOptions; }
    void setDragDropOptions(DragDropOptionsPtr options);
    int lineBreakMode() const { return mLineBreakMode; }
    void setLineBreakMode(int mode);
    int textAlignment() const { return mTextAlignment; }
    void setTextAlignment(int alignment);
    // A field for secrets shows dots for what is typed; read when the peer
    // makes its view.
    bool hidesText() const { return mHidesText; }
    void setHidesText(bool hides) { mHidesText = hides; }

    // The completion provider; a field without one has no completion list.
    CompletionProvider popupItemsDataSource() const { return mCompletionProvider; }
    void setPopupItemsDataSource(CompletionProvider provider) { mCompletionProvider = std::move(provider); }
    // The entries for the text; none without a provider.
    std::vector<zopCore::cString> completionsFor(zopCore::cString const& text) const;
    int popupBehavior() const { return mPopupBehavior; }
    void setPopupBehavior(int behavior) { mPopupBehavior = behavior; }
    // Empty when the key holds nothing.
    std::any popupProperty(int key) const;
    void setPopupProperty(int key, std::any value) { mPopupProperties[key] = std::move(value); }
    bool removePopupProperty(int key) { return mPopupProperties.erase(key) > 0; }
    // The list's insets and row height, from the properties or their defaults.
    Insets popupListInsets() const;
    int popupListRowHeight() const;

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    zopCore::cString mText;
    zopCore::cString mPlaceholder;
    bool mAutoSelectOnFocus = false;
    DragDropOptionsPtr mDragDropOptions;
    int mLineBreakMode = kLineBreakByWordWrapping;
    int mTextAlignment = kTextAlignLeft;
    bool mHidesText = false;
    CompletionProvider mCompletionProvider;
    int mPopupBehavior = kPopupPutsEntryIntoField | kPopupClosesList;
    std::map<int, std::any> mPopupProperties;
};

// The text field in its search form, with the localised search prompt.
class cSearchField : public cTextField
{
public:
    cSearchField();

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
};

} // namespace zopUI
