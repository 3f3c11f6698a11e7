#pragma once

#include <memory>
#include <vector>

namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

class cGraphicsView;

// Repaints every registered view on a 33 ms repeating timer that runs while
// any entry is registered. Views are held weakly.
class cGraphicsViewAnimator
{
public:
    cGraphicsViewAnimator();
    virtual ~cGraphicsViewAnimator();
    cGraphicsViewAnimator(cGraphicsViewAnimator const&) = delete;
    cGraphicsViewAnimator& operator=(cGraphicsViewAnimator const&) = delete;

    // The process-wide instance, made on first use.
    static cGraphicsViewAnimator& get();
    // Whether the instance has been made.
    static bool exists();

    void addView(std::shared_ptr<cGraphicsView> const& view);
    void removeView(std::shared_ptr<cGraphicsView> const& view);
    // Drops the entries whose view has gone; the timer is left as it is.
    void purgeExpired();

    size_t getViewCount() const { return mViews.size(); }
    bool isRunning() const;

private:
    void updateTimer();
    void tick();
    std::vector<std::weak_ptr<cGraphicsView>>::iterator find(std::shared_ptr<cGraphicsView> const& view);

    std::vector<std::weak_ptr<cGraphicsView>> mViews;
    std::shared_ptr<zopUtilities::cTimer> mTimer;
};

} // namespace zopUI
