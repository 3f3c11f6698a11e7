#pragma once

#include "app/datasets/cDatasetApplication.h"

namespace Quoravex
{

// What the dataset classes need of the application, answered by the application
// object: its options, its message boxes, its splash window and main window.
class cShellDatasetApplication : public cDatasetApplication
{
public:
    bool hasOption(zopCore::cString const& name) const override;
    zopUI::UserOption ask(zopUI::cOptionPaneOptions& options) override;
    void setQuestionMode(int mode) override;
    std::shared_ptr<zopCore::cProgress> getProgress() override;
    void setProgress(std::shared_ptr<zopCore::cProgress> progress) override;
    void showSplashWindow() override;
    void const* getMainWindow() override;
};

} // namespace Quoravex
