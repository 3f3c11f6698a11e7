#include "ui/cOptionPane.h"

#include "core/cExceptionBase.h"
#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cWindow.h"

namespace zopUI
{

UserOption cOptionPane::showOptionPane(std::shared_ptr<cWindow> const& parent, zopCore::cString const& title,
                                       zopCore::cString const& message, int type, int optionSet)
{
    return showOptionPane(parent, title, message, type, optionSet, {});
}

UserOption cOptionPane::showOptionPane(std::shared_ptr<cWindow> const& parent, zopCore::cString const& title,
                                       zopCore::cString const& message, int type, int optionSet,
                                       cOptionPaneOptions::Callback callback)
{
    return showOptionPane(
        std::make_shared<cOptionPaneOptions>(parent, message, title, optionSet, type, std::move(callback)));
}

UserOption cOptionPane::showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options)
{
    return cNativeComponentFactory::get().showOptionPane(options);
}

UserOption cOptionPane::showOptionPane(cOptionPaneOptions& options)
{
    return showCopy(options, &cOptionPane::showOptionPane);
}

UserOption cOptionPane::showOptionPaneInMainThread(std::shared_ptr<cOptionPaneOptions> const& options)
{
    if (zopCore::cSystem::isMainThread())
        return showOptionPane(options);
    UserOption answer = 0;
    zopCore::cThreadBoundary::callInMainThreadWait([&answer, &options] { answer = showOptionPane(options); });
    return answer;
}

UserOption cOptionPane::showOptionPaneInMainThread(cOptionPaneOptions& options)
{
    return showCopy(options, &cOptionPane::showOptionPaneInMainThread);
}

UserOption cOptionPane::showCopy(cOptionPaneOptions& options,
                                 UserOption (*show)(std::shared_ptr<cOptionPaneOptions> const&))
{
    if (options.completionHandler())
        throw zopCore::cExceptionBase(
            "Passing cOptionPaneOptions as a reference is not supported when using a completion handler.");
    auto const copy = std::make_shared<cOptionPaneOptions>(options);
    UserOption const answer = show(copy);
    options.setChecked(copy->checked());
    return answer;
}

} // namespace zopUI
