/*
 * Forwards the dataset code's requests to the running cQuoravexUI, looked up anew on each call, so
 * std::bad_cast leaves any of them under another application class.
 */
#include "app/shell/cShellDatasetApplication.h"

#include "app/shell/cQuoravexUI.h"
#include "ui/cWindow.h"

namespace Quoravex
{

bool cShellDatasetApplication::hasOption(zopCore::cString const& name) const
{
    return cQuoravexUI::getInstance()->hasOption(name);
}

zopUI::UserOption cShellDatasetApplication::ask(zopUI::cOptionPaneOptions& options)
{
    return cQuoravexUI::getInstance()->ask(options);
}

// Lasts for one answer, then falls back to 0: a splash hidden by the question returns on 0, on 1
// only after a positive answer, otherwise not.
void cShellDatasetApplication::setQuestionMode(int mode)
{
    cQuoravexUI::getInstance()->setSplashAfterQuestion(mode);
}

std::shared_ptr<zopCore::cProgress> cShellDatasetApplication::getProgress()
{
    return cQuoravexUI::getInstance()->getProgress();
}

void cShellDatasetApplication::setProgress(std::shared_ptr<zopCore::cProgress> progress)
{
    cQuoravexUI::getInstance()->setProgress(progress);
}

void cShellDatasetApplication::showSplashWindow()
{
    cQuoravexUI::getInstance()->showSplashWindow();
}

// Gives no ownership: the pointer does not keep the window alive.
void const* cShellDatasetApplication::getMainWindow()
{
    return cQuoravexUI::getInstance()->getMainWindow().get();
}

} // namespace Quoravex
