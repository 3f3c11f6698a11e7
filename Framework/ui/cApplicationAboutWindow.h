#pragma once

#include "ui/cAboutWindow.h"

#include <map>
#include <memory>

namespace zopCore
{
class cProgress;
class cVersion;
} // namespace zopCore

namespace zopGraphics
{
class cTextRegion;
}

namespace zopUI
{

class cButton;
class cCustomLayoutManager;
class cProgressBar;
class cProgressImageViewer;

// The about and splash window's content: a picture of the window's size with
// texts over it (the version, the progress message, a text the application
// fills in and a hidden build number), and while a progress is attached a
// progress bar, with a stop button when the progress can be cancelled. The
// places come from a table of numbers (keys below) that a subclass may fill
// before initialize; an empty table gets the defaults.
class cApplicationAboutWindow : public cAboutWindow
{
public:
    using LayoutTable = std::map<int, float>;
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;
    using TextRegionPtr = std::shared_ptr<zopGraphics::cTextRegion>;

    // Keys of the layout table (points).
    enum LayoutKey : int
    {
        kProgressMargin = 0,
        kProgressCentreY = 1,
        kMessageMargin = 2,
        kMessageTop = 3,
        kMessageHeight = 4,
        kVersionFontSize = 5,
        kVersionMargin = 6,
        kVersionTop = 7,
        kVersionHeight = 8,
        kAdditionalLeft = 9,
        kAdditionalTop = 10,
        kAdditionalWidth = 11,
        kAdditionalHeight = 12,
        kAdditionalFontSize = 13,
    };

    // The id of the localised word before the version.
    static constexpr int kVersionStringId = 551;
    // The gap between the progress bar and the stop button.
    static constexpr int kStopButtonGap = 7;

    // The bundle name of the picture unless the window is given another.
    static constexpr char const* kPictureName = "About";

    // The picture's bundle name; kPictureName when empty.
    explicit cApplicationAboutWindow(zopCore::cString imageName = {});
    ~cApplicationAboutWindow() override;

    void initialize() override;
    virtual void setProgress(ProgressPtr progress);
    virtual void initializeComponentLayout(LayoutTable& table, int width, int height);
    virtual void layoutUI(LayoutTable const& table);

    ProgressPtr progress() const;
    // Adds a region drawn over the picture; null is ignored.
    void addTextRegion(TextRegionPtr const& region);

    LayoutTable& layoutTable() { return mLayout; }
    std::shared_ptr<cProgressBar> getProgressBar() const { return mProgressBar; }
    std::shared_ptr<cButton> getStopButton() const { return mStopButton; }
    std::shared_ptr<cProgressImageViewer> getPictureView() const { return mPictureView; }
    TextRegionPtr getMessageText() const { return mMessageText; }
    TextRegionPtr getVersionText() const { return mVersionText; }
    TextRegionPtr getAdditionalText() const { return mAdditionalText; }
    TextRegionPtr getBuildNumberText() const { return mBuildNumberText; }

    // The version as shown: three components, trailing zeros dropped while
    // more than two remain (3.2.0 is "3.2", 4 is "4.0").
    static zopCore::cString versionText(zopCore::cVersion const& version);
    // The version line the window shows: the localised word and the version
    // text ("Version 0.1").
    static zopCore::cString versionLine(zopCore::cVersion const& version);

protected:
    // The application's version; empty without an application.
    virtual zopCore::cVersion applicationVersion() const;

private:
    void makeTexts(int width, int height);
    void makeControls();
    void placeProgress(LayoutTable const& table);
    void place(std::shared_ptr<cComponent> const& component, Bounds const& bounds);

    LayoutTable mLayout;
    zopCore::cString mImageName;
    std::shared_ptr<cCustomLayoutManager> mLayoutManager;
    std::shared_ptr<cProgressBar> mProgressBar;
    std::shared_ptr<cButton> mStopButton;
    std::shared_ptr<cProgressImageViewer> mPictureView;
    TextRegionPtr mMessageText;
    TextRegionPtr mVersionText;
    TextRegionPtr mAdditionalText;
    TextRegionPtr mBuildNumberText;
};

} // namespace zopUI
