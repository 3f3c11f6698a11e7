#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cComponent.h"

#include <memory>

namespace zopUI
{

enum StandardButtonType : int
{
    kStandardButtonOK = 1,
    kStandardButtonCancel = 2,
    kStandardButtonBrowse = 3,
    kStandardButtonApply = 4
};

// A push button of the dialogs: a title and the action fired on each click.
class cDialogButton : public cComponent
{
public:
    explicit cDialogButton(zopCore::cString title);

    zopCore::EventBase<> actionPerformed;
    zopCore::EventBase<zopCore::cString const&> titleChanged;

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

    zopCore::cString getTitle() const { return mTitle; }
    void setTitle(zopCore::cString const& title);
    // What a click does: fires the action while the button is enabled; answers
    // whether it did.
    bool click();

    // "OK", "Cancel", "Browse" or "Apply", fixed at 82 by 32; none for other
    // kinds.
    static std::shared_ptr<cDialogButton> createStandardButton(int kind);

private:
    zopCore::cString mTitle;
};

} // namespace zopUI
