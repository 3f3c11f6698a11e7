#include "ui/cTextField.h"

#include "core/cNativeLocalization.h"
#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{
namespace
{
constexpr int kSearchPromptText = 297;
constexpr int kDefaultRowHeight = 24;
} // namespace

bool cTextField::setText(zopCore::cString text)
{
    if (text == mText)
        return false;
    textWillChange.fire(text, mText);
    if (text == mText)
        return false;
    mText = std::move(text);
    textChanged.fire(mText);
    return true;
}

void cTextField::setPlaceholderText(zopCore::cString const& text)
{
    changeProperty(mPlaceholder, text, placeholderTextChanged);
}

void cTextField::setDragDropOptions(DragDropOptionsPtr options)
{
    changeProperty(mDragDropOptions, std::move(options), dragDropOptionsChanged);
}

void cTextField::setLineBreakMode(int mode)
{
    changeProperty(mLineBreakMode, mode, lineBreakModeChanged);
}

void cTextField::setTextAlignment(int alignment)
{
    changeProperty(mTextAlignment, alignment, textAlignmentChanged);
}

std::vector<zopCore::cString> cTextField::completionsFor(zopCore::cString const& text) const
{
    return mCompletionProvider ? mCompletionProvider(text) : std::vector<zopCore::cString>{};
}

std::any cTextField::popupProperty(int key) const
{
    auto const found = mPopupProperties.find(key);
    return found == mPopupProperties.end() ? std::any() : found->second;
}

// A value of another type under these keys is the caller's error: any_cast
// throws std::bad_any_cast.
Insets cTextField::popupListInsets() const
{
    auto const value = popupProperty(kPopupListInsets);
    return value.has_value() ? std::any_cast<Insets>(value) : Insets{};
}

int cTextField::popupListRowHeight() const
{
    auto const value = popupProperty(kPopupListRowHeight);
    return value.has_value() ? std::any_cast<int>(value) : kDefaultRowHeight;
}

std::shared_ptr<cNativeComponent> cTextField::createNativeComponent()
{
    return cNativeComponentFactory::get().createTextField(*this, false);
}

cSearchField::cSearchField()
{
    setPlaceholderText(zopCore::cNativeLocalization::getLocalizedString(kSearchPromptText));
}

std::shared_ptr<cNativeComponent> cSearchField::createNativeComponent()
{
    return cNativeComponentFactory::get().createTextField(*this, true);
}

} // namespace zopUI
