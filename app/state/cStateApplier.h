#pragma once

#include "app/state/cState.h"

#include <memory>

namespace Quoravex
{

class cQuoravexDataset;

// Applies a state record to the running application: switches to its dataset
// when asked (waiting for a dataset that must load first), then the anatomy,
// the colours, the views, the planes, the user pins and the prosection the
// options select, between the views' begin and end of a state. Works on the
// record it is made for; main thread.
class cStateApplier
{
public:
    using ApplyCallback = cState::ApplyCallback;

    explicit cStateApplier(cState const& state);

    // Only a ready record is applied. A dataset that must load first gets the
    // state once it has become current: the callback hears NotApplied now and
    // the result later; a switch to another dataset meanwhile drops it, and a
    // second call replaces it. A switch needs the record owned by a shared pointer.
    void apply(ApplyCallback callback, int options, bool looseMatch) const;

private:
    void applyToDataset(std::shared_ptr<cQuoravexDataset> const& dataset, ApplyCallback const& callback,
                        int options) const;
    void applyWhenCurrent(std::shared_ptr<cQuoravexDataset> const& dataset, ApplyCallback const& callback,
                          int options) const;
    // Colours, model transforms, the anatomy's own state and the names of the
    // dataset's pins; true when the record set the model transforms.
    bool applyAnatomy(cQuoravexDataset& dataset, int options) const;
    void applyPartsOfViews(int options) const;

    cState const& mState;
};

} // namespace Quoravex
