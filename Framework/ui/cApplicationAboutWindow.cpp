/*
 * Builds a picture window with texts, a progress bar and a stop button, and arranges them from a
 * table of numbers. initialize loads the picture, which decides the window size, then creates the
 * views and ends with a first layoutUI. setProgress hands the progress to the picture view and the
 * bar and runs layoutUI again, as does a change of the progress's cancellable state. The picture
 * view is where progress() and the stop button look up the current progress, so it must get a new
 * one before the layout runs.
 */
#include "ui/cApplicationAboutWindow.h"

#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "core/cProgress.h"
#include "core/cVersion.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "imaging/ImageFiles.h"
#include "ui/cButton.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cProgressBar.h"
#include "ui/cProgressImageViewer.h"
#include "ui/cStandardControls.h"
#include "utilities/cSystemLog.h"

namespace zopUI
{

namespace
{
using zopGraphics::Alignment;
using zopGraphics::cTextRegion;

constexpr zopGraphics::cTextRegion::Color kWhite{1, 1, 1, 1};
// The size the window takes when its picture is missing.
constexpr Size kMissingPictureSize{480, 380};
// The progress bar's height: the bar lies across the window.
constexpr int kProgressBarHeight = 12;
constexpr int kStopButtonSize = 20;

Alignment alignment(int flags)
{
    return static_cast<Alignment>(flags);
}

std::shared_ptr<cTextRegion> whiteRegion(Alignment align)
{
    auto region = std::make_shared<cTextRegion>(align);
    region->setTextColor(kWhite);
    return region;
}

// Resizes the font the region already has, keeping its family, and creates one only when there is
// none.
void setFontSize(cTextRegion& region, float size)
{
    if (auto font = region.getFont())
        font->setSize(static_cast<int32_t>(size));
    else
        region.setFont(std::make_shared<zopGraphics::cFont>("", static_cast<int32_t>(size), false, false));
}

void setRegionBounds(cTextRegion& region, float x, float y, float width, float height)
{
    region.setBounds({x, y, width, height}, true);
}
} // namespace

cApplicationAboutWindow::cApplicationAboutWindow(zopCore::cString imageName)
    : mImageName(std::move(imageName))
{
}

// The progress is shared and can outlive the window, while the handler connected in setProgress
// captures this, so it has to be disconnected here.
cApplicationAboutWindow::~cApplicationAboutWindow()
{
    if (auto const old = progress())
        old->getCancellableEvent().disconnect(this);
}

zopCore::cString cApplicationAboutWindow::versionText(zopCore::cVersion const& version)
{
    return version.getRange(0, 3).withoutTrailingZeros(2).toString();
}

zopCore::cString cApplicationAboutWindow::versionLine(zopCore::cVersion const& version)
{
    return zopCore::cNativeLocalization::getLocalizedString(kVersionStringId) + " " + versionText(version);
}

zopCore::cVersion cApplicationAboutWindow::applicationVersion() const
{
    auto const application = zopCore::cApplication::getApplication();
    return application ? application->applicationVersion() : zopCore::cVersion();
}

// The order matters: the layout table needs the picture's size, the texts need the picture view,
// and layoutUI needs the window's bounds as well as each text and control.
void cApplicationAboutWindow::initialize()
{
    cAboutWindow::initialize();
    mLayoutManager = std::make_shared<cCustomLayoutManager>();
    setLayoutManager(mLayoutManager);

    zopCore::cString const name = mImageName.isEmpty() ? zopCore::cString(kPictureName) : mImageName;
    bool retina = false;
    std::shared_ptr<zopImaging::cImage> picture = zopImaging::loadBundleImageWithRetina(name, retina);
    // A retina picture has two pixels per point, so 960 x 760 pixels give a window of 480 x 380.
    // Without a picture the window still opens, at the fallback size, and the log gets a line.
    float const scale = retina ? 0.5f : 1.0f;
    Size size = kMissingPictureSize;
    if (picture)
        size = {int(float(picture->getWidth()) * scale), int(float(picture->getHeight()) * scale)};
    else
        zopUtilities::cSystemLog().log("The about window's picture '" + name + "' is missing.");

    // The defaults come in only when the table is wholly empty. A table filled in part is left as
    // it is, so whoever fills it must supply all the keys that layoutUI and placeProgress read.
    if (mLayout.empty())
        initializeComponentLayout(mLayout, size.width, size.height);

    mPictureView = std::make_shared<cProgressImageViewer>();
    mPictureView->setSizePolicy(kImageFitted);
    mPictureView->setImage(picture);
    makeTexts(size.width, size.height);
    addComponent(mPictureView);
    makeControls();

    Bounds const bounds = getBounds();
    setBounds({bounds.x, bounds.y, size.width, size.height});
    setVisible(false);
    setDisplayable(true);
    layoutUI(mLayout);
}

void cApplicationAboutWindow::makeTexts(int width, int height)
{
    using namespace zopGraphics;
    // The message region belongs to the picture view and is only styled here; the other three are
    // created here and added to it.
    mMessageText = mPictureView->getMessageRegion();
    mMessageText->setTextColor(kWhite);
    mMessageText->setAlignment(alignment(kAlignLeft | kAlignVerticalCenter));
    mMessageText->setWordWrap(true);
    setFontSize(*mMessageText, 12);

    zopCore::cVersion const version = applicationVersion();
    mVersionText = whiteRegion(alignment(kAlignLeft | kAlignVerticalCenter));
    mVersionText->setText(versionLine(version));
    mVersionText->setFont(std::make_shared<cFont>("Arial", 20, false, false));
    mPictureView->addTextRegion(mVersionText);

    mAdditionalText = whiteRegion(alignment(kAlignLeft | kAlignBottom));
    mAdditionalText->setFont(std::make_shared<cFont>("Arial", 9, false, false));
    mAdditionalText->setWordWrap(true);
    mPictureView->addTextRegion(mAdditionalText);

    // The build number sits 10 points from the right edge, 5 above the bottom.
    mBuildNumberText = std::make_shared<cTextRegion>(alignment(kAlignRight | kAlignBottom));
    mPictureView->addTextRegion(mBuildNumberText);
    mBuildNumberText->setVisible(false);
    mBuildNumberText->setText(zopCore::cString(int(version.getRange(3, 1).getMajor())));
    // The region is as high as the picture but moved up by 5, and 10 narrower. For 480 x 380 it
    // ends at x 470 and y 375, where the right and bottom alignment puts the text.
    setRegionBounds(*mBuildNumberText, 0, -5, float(width - 10), float(height));
}

void cApplicationAboutWindow::makeControls()
{
    mStopButton = createStandardButton(kStandardButtonStopDark);
    // The handler holds the view weakly, so the button does not keep it alive, and asks for the
    // progress at the time of the click. A progress attached later is therefore cancelled
    // correctly, and a click without one does nothing.
    std::weak_ptr<cProgressImageViewer> const picture = mPictureView;
    mStopButton->actionEvent.connect(this,
                                     [picture]
                                     {
                                         auto const view = picture.lock();
                                         if (auto const attached = view ? view->getProgress() : nullptr)
                                             attached->cancel();
                                     });
    mStopButton->setVisible(false);
    mLayoutManager->addComponent(mStopButton, Bounds{0, 0, kStopButtonSize, kStopButtonSize});

    mProgressBar = std::make_shared<cProgressBar>();
    // The width of 0 is a placeholder; placeProgress sets the real one from the window's width and
    // reads the height back from this preferred size.
    mProgressBar->setPreferredSize({0, kProgressBarHeight});
    mProgressBar->setVisible(false);
    mLayoutManager->addComponent(mProgressBar, Bounds{0, 0, 0, kProgressBarHeight});
}

void cApplicationAboutWindow::initializeComponentLayout(LayoutTable& table, int, int)
{
    // Assigns the whole table, so entries made earlier are lost. The window size passed in is not
    // used by these defaults, but an override can use it.
    table = {{kProgressMargin, 30},   {kProgressCentreY, 300}, {kMessageMargin, 30},  {kMessageTop, 258},
             {kMessageHeight, 32},    {kVersionFontSize, 20},  {kVersionMargin, 30},  {kVersionTop, 165},
             {kVersionHeight, 80},    {kAdditionalLeft, 140},  {kAdditionalTop, 324}, {kAdditionalWidth, 340},
             {kAdditionalHeight, 54}, {kAdditionalFontSize, 9}};
}

// Gives the layout manager the same bounds as the component, so that the two agree.
void cApplicationAboutWindow::place(std::shared_ptr<cComponent> const& component, Bounds const& bounds)
{
    mLayoutManager->setComponentBounds(component, bounds);
    component->setBounds(bounds);
}

// Needs an attached progress, since progress() is dereferenced without a check.
void cApplicationAboutWindow::placeProgress(LayoutTable const& table)
{
    int const width = getBounds().width;
    int const barHeight = mProgressBar->getPreferredSize().height;
    int const margin = int(table.at(kProgressMargin));
    int const centre = int(table.at(kProgressCentreY));
    // Bar and button are centred on the same line. With the centre at 300, a bar 12 high starts at
    // 294 and a button 20 high at 290.
    int const top = centre - barHeight / 2;
    if (progress()->cancelable())
    {
        Bounds const button = mStopButton->getBounds();
        // In a window 480 wide with margin 30 and a button 20 wide, the bar gets 480 - 60 - 20 - 7
        // = 393 and ends at 423. The button then runs from 430 to 450, which leaves the right
        // margin free.
        place(mProgressBar, {margin, top, width - 2 * margin - button.width - kStopButtonGap, barHeight});
        place(mStopButton,
              {width - margin - button.width, centre - button.height / 2, button.width, button.height});
        mStopButton->setVisible(true);
    }
    else
    {
        place(mProgressBar, {margin, top, width - 2 * margin, barHeight});
        mStopButton->setVisible(false);
    }
    mProgressBar->setVisible(true);
}

// Can run again at any time after initialize. The table is read with at(), which throws
// std::out_of_range for a missing key.
void cApplicationAboutWindow::layoutUI(LayoutTable const& table)
{
    if (progress())
        placeProgress(table);
    else
    {
        mStopButton->setVisible(false);
        mProgressBar->setVisible(false);
    }
    float const width = float(getBounds().width);
    setRegionBounds(*mMessageText, table.at(kMessageMargin), table.at(kMessageTop),
                    width - 2 * table.at(kMessageMargin), table.at(kMessageHeight));
    setRegionBounds(*mVersionText, table.at(kVersionMargin), table.at(kVersionTop),
                    width - 2 * table.at(kVersionMargin), table.at(kVersionHeight));
    // The table's size replaces the one given in makeTexts, so a changed entry takes effect at the
    // next layout.
    setFontSize(*mVersionText, table.at(kVersionFontSize));
    setRegionBounds(*mAdditionalText, table.at(kAdditionalLeft), table.at(kAdditionalTop),
                    table.at(kAdditionalWidth), table.at(kAdditionalHeight));
    setFontSize(*mAdditionalText, table.at(kAdditionalFontSize));
    mPictureView->repaint();
}

cApplicationAboutWindow::ProgressPtr cApplicationAboutWindow::progress() const
{
    return mPictureView ? mPictureView->getProgress() : nullptr;
}

// Call only after initialize, which creates the bar and the view. A null progress detaches the
// current one and hides the bar and the button.
void cApplicationAboutWindow::setProgress(ProgressPtr progress)
{
    // The old progress is read from the bar before anything is replaced; otherwise its handler
    // would stay connected and keep laying out this window.
    if (auto const old = mProgressBar->progress())
        old->getCancellableEvent().disconnect(this);
    mPictureView->setProgress(progress);
    layoutUI(mLayout);
    mProgressBar->setProgress(progress);
    // The stop button's presence changes the bar's width, so a change of the cancellable state
    // needs a full layout.
    if (progress)
        progress->getCancellableEvent().connect(this, [this](bool) { layoutUI(mLayout); });
}

void cApplicationAboutWindow::addTextRegion(TextRegionPtr const& region)
{
    if (mPictureView)
        mPictureView->addTextRegion(region);
}

} // namespace zopUI
