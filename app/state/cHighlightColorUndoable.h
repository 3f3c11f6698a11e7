#pragma once

#include "app/state/cValueUndoable.h"
#include "morphidex/cColorTable.h"
#include "utilities/cUndoableProducer.h"

#include <memory>

namespace Quoravex
{

// Records changes of the current dataset's structure colours.
class cHighlightColorUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    // The colours before the change; the ones after are read from the current dataset.
    void recordColorChange(zopMorphidex::cColorTable::ObjectColorMap const& previous);
};

// Structure colours before and after a change; kClear means no colour.
class cHighlightColorUndoable : public cValueUndoable<zopMorphidex::cColorTable::ObjectColorMap>
{
public:
    cHighlightColorUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                            zopMorphidex::cColorTable::ObjectColorMap previous);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 6 * (getAfter().size() + getBefore().size()); }

private:
    // On the colour table of the dataset current when the step is applied.
    void applyValue(zopMorphidex::cColorTable::ObjectColorMap const& colors, bool after) override;
};

} // namespace Quoravex
