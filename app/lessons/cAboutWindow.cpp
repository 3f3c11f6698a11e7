/*
 * Sets up the About window and carries progress to it through a forwarder. The base class is given
 * the forwarder and not the caller's progress; later progresses are swapped inside it, so the base
 * is told just when forwarding begins and ends.
 */
#include "app/lessons/cAboutWindow.h"

#include "app/datasets/LocalizedText.h"
#include "core/cDate.h"
#include "graphics/cTextRegion.h"
#include "ui/cProgressBar.h"
#include "ui/cThreadedProgress.h"

namespace Quoravex
{

namespace
{

// A worker that reported its progress complete waits this long, so the
// finished state shows.
constexpr int64_t kCompletionPauseMilliseconds = 500;

} // namespace

cAboutWindow::cAboutWindow()
{
    setTitle("About");
}

cAboutWindow::~cAboutWindow() = default;

std::shared_ptr<cAboutWindow> cAboutWindow::create()
{
    return zopUI::cAboutWindow::create<cAboutWindow>();
}

// For 2031 the placeholder in the localized notice becomes "2031".
zopCore::cString cAboutWindow::noticeText(int year)
{
    return localizedStringReplace(kNoticeStringId, kYearPlaceholder, zopCore::cString(year));
}

// The base class goes first, so that its text region and progress bar are there to be adjusted.
void cAboutWindow::initialize()
{
    zopUI::cApplicationAboutWindow::initialize();
    if (auto const notice = getAdditionalText())
        notice->setText(noticeText(zopCore::cDate().getYear()));
    getProgressBar()->setColor(zopMath::Color4<float>(0.57f, 0.86f, 0.51f, 1.0f));
}

void cAboutWindow::setProgress(ProgressPtr progress)
{
    // Guards against making the forwarder forward to itself. It also ends the call early when an
    // empty progress arrives and nothing is being forwarded.
    if (progress == mForwarding)
        return;
    if (!progress)
    {
        zopUI::cApplicationAboutWindow::setProgress(nullptr);
        mForwarding.reset();
        return;
    }
    if (!mForwarding)
    {
        mForwarding = std::make_shared<zopUI::cThreadedProgress>();
        mForwarding->setWaitOnCompletion(kCompletionPauseMilliseconds);
        zopUI::cApplicationAboutWindow::setProgress(mForwarding);
    }
    mForwarding->setThreadProgress(std::move(progress));
}

// The notice area follows the window size: 600 by 400 gives a width of 560 and a height of 364,
// which leaves 20 on each side and 18 above and below.
void cAboutWindow::initializeComponentLayout(LayoutTable& table, int width, int height)
{
    table = {{kProgressMargin, 24},
             {kProgressCentreY, 298},
             {kMessageMargin, 30},
             {kMessageTop, 260},
             {kMessageHeight, 32},
             {kVersionFontSize, 20},
             {kVersionMargin, 25},
             {kVersionTop, 169},
             {kVersionHeight, 80},
             {kAdditionalLeft, 20},
             {kAdditionalTop, 18},
             {kAdditionalWidth, static_cast<float>(width - 40)},
             {kAdditionalHeight, static_cast<float>(height - 36)},
             {kAdditionalFontSize, 7}};
}

} // namespace Quoravex
