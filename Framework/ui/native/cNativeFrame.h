#pragma once

#include "platform/toolkit/Controls.h"
#include "ui/native/cGtkWindow.h"

#include <memory>

namespace zopUI
{

class cFrame;

// The peer of the application's document window: titled, closable when the
// frame allows it, minimisable and resizable. Its title can be hidden, and a
// status text shows in a bar along the bottom edge, which the frame's content
// area leaves free (native insets).
class cNativeFrame : public cGtkWindow
{
public:
    static constexpr int kStatusBarHeight = 22;

    explicit cNativeFrame(cComponent& frame);
    ~cNativeFrame() override;

    // The window as GTK draws it, title bar included, scaled to the width.
    std::shared_ptr<zopImaging::cImage> createWindowImage(int width) override;

    // The status text's label; null without a status text.
    platform::toolkit::Label* getStatusField() const { return mStatusField.get(); }

protected:
    zopCore::cString shownTitle() const override;
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;
    void displayableWillChange(bool& displayable) override;
    void displayableChanged(bool displayable) override;

private:
    std::shared_ptr<cFrame> getFrame() const;
    void updateStatusBar();
    void placeStatusField(int width);

    std::unique_ptr<platform::toolkit::Label> mStatusField;
};

} // namespace zopUI
