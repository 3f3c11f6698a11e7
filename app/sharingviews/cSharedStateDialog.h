#pragma once

#include "app/sharing/ShareLinks.h"
#include "app/sharingviews/cSharedStateDialogBase.h"
#include "core/cScopedConnection.h"
#include "ui/cOKCancelModalFrame.h"

#include <memory>
#include <optional>

namespace zopUI
{
class cButton;
class cImageViewer;
class cLabel;
class cWindow;
} // namespace zopUI

namespace Quoravex
{

// The shared-state dialog of the desktop: an OK/Cancel frame (480 by 173) with the
// share icon, a bold title label, a message label and an update button, over the
// application's main window.
class cSharedStateDialog : public zopUI::cOKCancelModalFrame, public cSharedStateDialogBase
{
public:
    // The bundle image of the icon; its "@2x" version is preferred.
    static constexpr char kIconName[] = "ShareIcon";

    explicit cSharedStateDialog(std::shared_ptr<zopUI::cWindow> const& parent);

    // A dialog with its interface built, over the main window.
    static std::shared_ptr<cSharedStateDialogBase> create();
    // Asks for a share link (or a bare identifier) in a text dialog that accepts
    // only acceptable entries; nothing when the user cancels.
    static std::optional<zopCore::cString> askForLink(zopCore::cString const& title,
                                                      sShareLinkSettings const& settings);

    bool isDisplayable() const override;
    void display() override;
    void close(bool ok) override;
    int runModal() override;
    void setText(SharedStateDialogComponent component, zopCore::cString const& text) override;
    void setEnabled(SharedStateDialogComponent component, bool enabled) override;
    void setVisible(SharedStateDialogComponent component, bool visible) override;

    void okPressed() override;
    void cancelPressed() override;
    void initializeUI() override;

    std::shared_ptr<zopUI::cImageViewer> getIcon() const { return mIcon; }
    std::shared_ptr<zopUI::cLabel> getTitleLabel() const { return mTitleLabel; }

private:
    // The icon at 64 by 64: the "@2x" image drawn at half its scale.
    static std::shared_ptr<zopUI::cImageViewer> makeIcon();
    std::shared_ptr<zopUI::cComponent> component(SharedStateDialogComponent component) const;

    std::shared_ptr<zopUI::cImageViewer> mIcon;
    std::shared_ptr<zopUI::cLabel> mTitleLabel;
    std::shared_ptr<zopUI::cLabel> mMessageLabel;
    std::shared_ptr<zopUI::cButton> mUpdateButton;
    zopCore::cScopedConnection mUpdateConnection; // on the update button, held weakly; last: it goes first
};

} // namespace Quoravex
