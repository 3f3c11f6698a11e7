#pragma once

#include "ui/cApplicationAboutWindow.h"

#include <memory>

namespace zopUI
{
class cThreadedProgress;
}

namespace Quoravex
{

// The application's About window, also its start-up window: the copyright
// notice with the current year, a green progress bar, the places of its texts,
// and progress that worker threads report carried to the main thread.
class cAboutWindow : public zopUI::cApplicationAboutWindow
{
public:
    static constexpr int kNoticeStringId = 638;
    static constexpr char const* kYearPlaceholder = "<YEAR>";

    cAboutWindow();
    ~cAboutWindow() override;

    // A window titled "About", initialized.
    static std::shared_ptr<cAboutWindow> create();

    void initialize() override;
    // Shows a progress that may change on any thread; an empty one removes it.
    void setProgress(ProgressPtr progress) override;
    void initializeComponentLayout(LayoutTable& table, int width, int height) override;

    std::shared_ptr<zopUI::cThreadedProgress> forwardingProgress() const { return mForwarding; }

    // The notice text with every "<YEAR>" replaced by the year given.
    static zopCore::cString noticeText(int year);

private:
    std::shared_ptr<zopUI::cThreadedProgress> mForwarding;
};

} // namespace Quoravex
