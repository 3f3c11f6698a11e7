#pragma once

#include "core/cProgress.h"

#include <memory>

namespace Quoravex
{

// The splash window as the application uses it during start-up: shown, hidden,
// displaying the start-up progress and painted at once when asked.
class cSplashWindow
{
public:
    virtual ~cSplashWindow() = default;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void setProgress(std::shared_ptr<zopCore::cProgress> const& progress) = 0;
    // Paints the window now (without its children), so a new message shows at once.
    virtual void paintImmediately() = 0;
};

} // namespace Quoravex
