#pragma once

#include "core/cString.h"
#include "ui/cHTMLPanePeer.h"

#include <memory>
#include <optional>

namespace zopUI
{

class cComponent;
class cWindow;

// The questions a page puts to the user, shown as the toolkit's dialogs over
// the window that holds the pane: an alert (OK), a confirmation (OK/Cancel), a
// line of text (a text dialog) and a login (a user-name text dialog, then a
// password dialog whose field hides what is typed). Nothing typed is logged.
namespace HTMLPaneDialogs
{
// The window that holds the component, or none.
std::shared_ptr<cWindow> enclosingWindow(std::shared_ptr<cComponent> component);

void showAlert(std::shared_ptr<cWindow> const& parent, zopCore::cString const& host,
               zopCore::cString const& message);
bool askToConfirm(std::shared_ptr<cWindow> const& parent, zopCore::cString const& host,
                  zopCore::cString const& message);
std::optional<zopCore::cString> askForText(std::shared_ptr<cWindow> const& parent,
                                           zopCore::cString const& prompt,
                                           zopCore::cString const& defaultText);
std::optional<cHTMLPanePeer::sLogin> askForLogin(std::shared_ptr<cWindow> const& parent,
                                                 zopCore::cString const& host);
} // namespace HTMLPaneDialogs

} // namespace zopUI
