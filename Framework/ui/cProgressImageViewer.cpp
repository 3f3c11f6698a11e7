/*
 * Draws a picture with text regions over it and keeps the first region's text in step with the
 * message of the attached progress. setProgress moves the message listener from the old progress
 * to the new one; a later message change updates the region and repaints.
 */
#include "ui/cProgressImageViewer.h"

#include "core/cProgress.h"
#include "graphics/cGraphics2D.h"
#include "graphics/cTextRegion.h"

#include <algorithm>

namespace zopUI
{

cProgressImageViewer::cProgressImageViewer() : mTextRegions{std::make_shared<zopGraphics::cTextRegion>()} {}

cProgressImageViewer::~cProgressImageViewer()
{
    // The listener captures this, so it has to leave the progress, which may outlive the viewer.
    if (mProgress)
        mProgress->getMessageEvent().disconnect(this);
}

void cProgressImageViewer::setProgress(ProgressPtr progress)
{
    if (mProgress)
        mProgress->getMessageEvent().disconnect(this);
    mProgress = std::move(progress);
    if (mProgress)
        mProgress->getMessageEvent().connect(this, [this](zopCore::cString const&) { messageChanged(); });
    getMessageRegion()->setText(mProgress ? mProgress->getMessage() : zopCore::cString());
    repaint();
}

void cProgressImageViewer::addTextRegion(TextRegionPtr const& region)
{
    if (region)
        mTextRegions.push_back(region);
}

// The message region stays first.
void cProgressImageViewer::removeTextRegion(TextRegionPtr const& region)
{
    // The search starts at the second element: the message region is not found there, so
    // getMessageRegion can count on a first element.
    auto const found = std::find(mTextRegions.begin() + 1, mTextRegions.end(), region);
    if (found != mTextRegions.end())
        mTextRegions.erase(found);
}

void cProgressImageViewer::messageChanged()
{
    getMessageRegion()->setText(mProgress->getMessage());
    if (mRepaintWholeView)
    {
        paintImmediately(false);
        return;
    }
    zopMath::Rectangle<float> const area = getMessageRegion()->getBounds();
    repaint(Bounds{int(area.x), int(area.y), int(area.width), int(area.height)});
}

void cProgressImageViewer::paint(zopGraphics::cGraphics2D& graphics)
{
    cImageViewer::paint(graphics);
    for (TextRegionPtr const& region : mTextRegions)
        graphics.drawTextRegion(*region);
}

} // namespace zopUI
