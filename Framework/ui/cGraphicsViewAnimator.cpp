/*
 * Drives continuous redrawing: one shared timer asks each registered view that is still alive to
 * repaint. Adding or removing a view ends in updateTimer, which starts the timer with the first
 * entry and stops it with the last. Entries are weak, so registration does not keep a view alive,
 * and an expired entry counts until it is erased.
 */
#include "ui/cGraphicsViewAnimator.h"

#include "ui/cGraphicsView.h"
#include "utilities/cTimer.h"

#include <algorithm>

namespace zopUI
{
namespace
{
std::unique_ptr<cGraphicsViewAnimator>& instance()
{
    static std::unique_ptr<cGraphicsViewAnimator> animator;
    return animator;
}
} // namespace

cGraphicsViewAnimator::cGraphicsViewAnimator() : mTimer(std::make_shared<zopUtilities::cTimer>(0, 33))
{
    mTimer->getFireEvent().connect(this, [this](zopUtilities::cTimer&) { tick(); });
}

cGraphicsViewAnimator::~cGraphicsViewAnimator()
{
    mTimer->stop();
}

cGraphicsViewAnimator& cGraphicsViewAnimator::get()
{
    if (!instance())
        instance() = std::make_unique<cGraphicsViewAnimator>();
    return *instance();
}

bool cGraphicsViewAnimator::exists()
{
    return instance() != nullptr;
}

// A live entry matches its own view; an expired one only an empty argument.
std::vector<std::weak_ptr<cGraphicsView>>::iterator
cGraphicsViewAnimator::find(std::shared_ptr<cGraphicsView> const& view)
{
    return std::find_if(mViews.begin(), mViews.end(),
                        [&view](std::weak_ptr<cGraphicsView> const& entry) { return entry.lock() == view; });
}

void cGraphicsViewAnimator::addView(std::shared_ptr<cGraphicsView> const& view)
{
    // A duplicate is ignored, so one removeView undoes any number of adds.
    if (find(view) != mViews.end())
        return;
    mViews.push_back(view);
    updateTimer();
}

void cGraphicsViewAnimator::removeView(std::shared_ptr<cGraphicsView> const& view)
{
    auto const found = find(view);
    if (found == mViews.end())
        return;
    mViews.erase(found);
    updateTimer();
}

void cGraphicsViewAnimator::purgeExpired()
{
    std::erase_if(mViews, [](std::weak_ptr<cGraphicsView> const& entry) { return entry.expired(); });
}

bool cGraphicsViewAnimator::isRunning() const
{
    return mTimer->isRunning();
}

void cGraphicsViewAnimator::updateTimer()
{
    // Acts only on a change between empty and non-empty: a second view finds the timer running,
    // and neither branch touches it.
    if (!mViews.empty() && !mTimer->isRunning())
        mTimer->start();
    else if (mViews.empty() && mTimer->isRunning())
        mTimer->stop();
}

void cGraphicsViewAnimator::tick()
{
    // Walks a copy, because a repaint that adds or removes a view would invalidate iterators into
    // mViews. The locked pointer keeps the view alive through its repaint.
    for (auto const& entry : std::vector<std::weak_ptr<cGraphicsView>>(mViews))
        if (auto const view = entry.lock())
            view->repaint();
}

} // namespace zopUI
