#include "app/datasets/cDatasetApplication.h"

#include "app/base/ProcessWideSlot.h"

namespace Quoravex
{

namespace
{

cProcessWideSlot<cDatasetApplication>& slot()
{
    // Never destroyed: objects released at the process's exit (the application
    // among them) may still clear the slot.
    static auto* const instance = new cProcessWideSlot<cDatasetApplication>();
    return *instance;
}

} // namespace

bool cDatasetApplication::hasOption(zopCore::cString const&) const
{
    return false;
}

zopUI::UserOption cDatasetApplication::ask(zopUI::cOptionPaneOptions&)
{
    return 0;
}

void cDatasetApplication::setQuestionMode(int) {}

std::shared_ptr<zopCore::cProgress> cDatasetApplication::getProgress()
{
    return nullptr;
}

void cDatasetApplication::setProgress(std::shared_ptr<zopCore::cProgress>) {}

void cDatasetApplication::showSplashWindow() {}

void const* cDatasetApplication::getMainWindow()
{
    return nullptr;
}

std::optional<zopIO::cFile> cDatasetApplication::chooseDirectory(zopCore::cString const&)
{
    return std::nullopt;
}

std::shared_ptr<cDatasetApplication> cDatasetApplication::get()
{
    std::shared_ptr<cDatasetApplication> application = slot().get();
    if (application)
        return application;
    static std::shared_ptr<cDatasetApplication> const headless = std::make_shared<cDatasetApplication>();
    return headless;
}

void cDatasetApplication::set(std::shared_ptr<cDatasetApplication> application)
{
    slot().set(std::move(application));
}

} // namespace Quoravex
