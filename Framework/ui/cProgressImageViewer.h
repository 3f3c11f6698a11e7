#pragma once

#include "ui/cImageViewer.h"

#include <memory>
#include <vector>

namespace zopCore
{
class cProgress;
}

namespace zopGraphics
{
class cTextRegion;
}

namespace zopUI
{

// An image viewer that draws text regions over its picture. The first region
// is its own message region, which shows the attached progress's message and
// follows it as it changes. Main thread only: the attached progress changes
// its message on the main thread.
class cProgressImageViewer : public cImageViewer
{
public:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;
    using TextRegionPtr = std::shared_ptr<zopGraphics::cTextRegion>;

    cProgressImageViewer();
    ~cProgressImageViewer() override;

    // Follows the progress's message (none: the message region is emptied).
    void setProgress(ProgressPtr progress);
    ProgressPtr getProgress() const { return mProgress; }

    // Regions are drawn in list order after the picture; null is ignored.
    void addTextRegion(TextRegionPtr const& region);
    void removeTextRegion(TextRegionPtr const& region);
    std::vector<TextRegionPtr> const& getTextRegions() const { return mTextRegions; }
    TextRegionPtr const& getMessageRegion() const { return mTextRegions.front(); }

    // A message change repaints the whole view at once instead of the message
    // region's rectangle.
    void setRepaintWholeView(bool whole) { mRepaintWholeView = whole; }
    bool isRepaintWholeView() const { return mRepaintWholeView; }

    void paint(zopGraphics::cGraphics2D& graphics) override;

private:
    void messageChanged();

    ProgressPtr mProgress;
    std::vector<TextRegionPtr> mTextRegions;
    bool mRepaintWholeView = false;
};

} // namespace zopUI
