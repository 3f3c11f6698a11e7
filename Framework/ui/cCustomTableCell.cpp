#include "ui/cCustomTableCell.h"

#include "imaging/cImage.h"

namespace zopUI
{

cCustomTableCell::~cCustomTableCell() = default;

void cCustomTableCell::setDataObject(boost::any dataObject)
{
    mDataObject = std::move(dataObject);
    updateUI();
}

bool cCustomTableCell::mouseClick()
{
    if (!isCellSelectable())
        return true;
    setCellSelected(!isCellSelected());
    return false;
}

void cCustomTableCell::setCellSelected(bool selected)
{
    setBoolState(selected, "selected");
    updateUI();
    if (mSelectionObserver)
        mSelectionObserver(*this);
}

void cCustomTableCell::setCellFocused(bool focused)
{
    if (mFocusObserver)
        mFocusObserver(*this, focused);
}

template <typename T>
T cCustomTableCell::stateOf(std::string const& key, T absent) const
{
    if (!mState)
        return absent;
    auto const found = mState->find(key);
    if (found == mState->end())
        return absent;
    T const* const value = std::get_if<T>(&found->second);
    return value ? *value : absent;
}

template <typename T>
void cCustomTableCell::store(std::string const& key, T value)
{
    if (mState)
        (*mState)[key] = std::move(value);
}

bool cCustomTableCell::boolStateForKey(std::string const& key) const
{
    return stateOf(key, false);
}

void cCustomTableCell::setBoolState(bool value, std::string const& key)
{
    store(key, value);
}

int cCustomTableCell::intStateForKey(std::string const& key) const
{
    return stateOf(key, 0);
}

void cCustomTableCell::setIntState(int value, std::string const& key)
{
    store(key, value);
}

std::string cCustomTableCell::stringStateForKey(std::string const& key) const
{
    return stateOf(key, std::string());
}

void cCustomTableCell::setStringState(std::string const& value, std::string const& key)
{
    store(key, value);
}

} // namespace zopUI
