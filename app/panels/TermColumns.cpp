/*
 * Builds the term table's columns and maps each state column to its bit in the state model, from
 * which a tri-state box value is worked out.
 */
#include "app/panels/TermColumns.h"

#include "app/base/QRXProperty.h"
#include "core/cNativeLocalization.h"
#include "morphidex/cIdentifiableObjectStateModel.h"
#include "ui/cTableDataSource.h"

namespace Quoravex
{

std::vector<int> termColumnKinds()
{
    // Without pins the name column sits at position 2 instead of 3, so a position in this list
    // doesn't identify a kind.
    if (zopCore::cPropertyStore<QRXProperty>::getBoolProperty(QRXProperty::kPinFeatures))
        return {kTermColumnVisible, kTermColumnHighlighted, kTermColumnPinned, kTermColumnName};
    return {kTermColumnVisible, kTermColumnHighlighted, kTermColumnName};
}

std::shared_ptr<zopUI::cTableColumn> createTermColumn(int kind)
{
    // Indexed by kind, so the order must match the kind constants; the range check below guards
    // the lookup.
    static int const kTitles[] = {670, 671, 788, 466};
    if (kind < kTermColumnVisible || kind > kTermColumnName)
        return nullptr;
    auto const type =
        kind == kTermColumnName ? zopUI::TableColumnType::Text : zopUI::TableColumnType::TriStateCheckBox;
    return std::make_shared<zopUI::cTableColumn>(type, zopCore::cNativeLocalization::getString(kTitles[kind]),
                                                 -1.0f);
}

uint8_t stateBitOfKind(int kind)
{
    switch (kind)
    {
    case kTermColumnVisible:
        return zopMorphidex::kStateVisible;
    case kTermColumnHighlighted:
        return zopMorphidex::kStateHighlighted;
    case kTermColumnPinned:
        return zopMorphidex::kStatePinned;
    // The name column has no state; bit 0 makes toggleStateOf return unchecked.
    default:
        return 0;
    }
}

int toggleStateOf(uint8_t all, uint8_t any, uint8_t bit)
{
    // With all = 1 and any = 3, bit 1 gives checked, bit 2 mixed and bit 4 unchecked.
    if (all & bit)
        return zopUI::kChecked;
    return (any & bit) ? zopUI::kMixed : zopUI::kUnchecked;
}

} // namespace Quoravex
