/*
 * Checks image sets as they enter a column and hands them back by kind. The list stores them under
 * their base type, so both getters cast again on each call.
 */
#include "ui/cTableColumn.h"

#include "core/cExceptionBase.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

namespace zopUI
{

void cTableColumn::addImageSet(std::shared_ptr<cImageSet> const& images)
{
    // A null set is unfit from the start and skips both casts.
    bool fits = images != nullptr;
    if (fits && mType == TableColumnType::Button)
        fits = std::dynamic_pointer_cast<cImageButtonImageSet>(images) != nullptr;
    else if (fits && (mType == TableColumnType::CheckBox || mType == TableColumnType::TriStateCheckBox))
        fits = std::dynamic_pointer_cast<cImageToggleButtonImageSet>(images) != nullptr;
    if (!fits)
        throw zopCore::cExceptionBase("ImageSet type does not match table column type");
    mImageSets.push_back(images);
}

std::shared_ptr<cImageButtonImageSet> cTableColumn::buttonImageSet(size_t index) const
{
    // An index past the list and a set of the other kind both give null, so callers must test the
    // result.
    return index < mImageSets.size() ? std::dynamic_pointer_cast<cImageButtonImageSet>(mImageSets[index])
                                     : nullptr;
}

std::shared_ptr<cImageToggleButtonImageSet> cTableColumn::toggleButtonImageSet(size_t index) const
{
    return index < mImageSets.size()
               ? std::dynamic_pointer_cast<cImageToggleButtonImageSet>(mImageSets[index])
               : nullptr;
}

} // namespace zopUI
