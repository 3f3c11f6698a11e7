#pragma once

#include "core/cProgress.h"
#include "core/cString.h"

#include <memory>

namespace zopUtilities
{

// Shows the progress of a threaded progress action. The user interface provides
// the window; without one the headless presenter shows nothing. The parent
// window and the overlay controller are the interface's own objects, passed
// through unchanged.
class cProgressPresenter
{
public:
    struct sRequest
    {
        std::shared_ptr<zopCore::cProgress> mProgress;
        zopCore::cString mTitle;
        bool mModal = false;
        void const* mParentWindow = nullptr;
        void const* mOverlayController = nullptr;
    };

    virtual ~cProgressPresenter() = default;

    // Called on the thread that starts the action.
    virtual void show(sRequest const& request) = 0;
    // Called on the main thread when the action has ended.
    virtual void hide() = 0;

    // The process-wide presenter; null restores the headless one.
    static std::shared_ptr<cProgressPresenter> get();
    static void set(std::shared_ptr<cProgressPresenter> presenter);
};

class cHeadlessProgressPresenter : public cProgressPresenter
{
public:
    void show(sRequest const&) override {}
    void hide() override {}
};

} // namespace zopUtilities
