#pragma once

#include "platform/toolkit/ObjectRef.h"
#include "ui/cToolbar.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace zopUI
{

class cMenu;
class cToolbarButton;
class cToolbarSegmentedButton;
class cToolbarSpacer;

// The toolbar on the desktop: while the toolbar is displayable, a header bar
// in place of the window's title bar holds one widget per item (buttons,
// spaces, rows of linked toggle buttons for segmented buttons, a segment's
// menu opened from an arrow beside it). The widgets follow the model's events,
// segments added and removed included; clicks go back into the model, and a
// click the model refuses leaves the segment as the model has it.
class cGtkToolbar : public cNativeToolbar
{
public:
    explicit cGtkToolbar(std::shared_ptr<cToolbar> const& toolbar);
    ~cGtkToolbar() override;

    void displayableChanged(bool displayable) override;
    Bounds itemBounds(cToolbarItem const& item) const override;

    // The window's header bar, which shows the items, while shown; null otherwise.
    GtkWidget* headerBar() const { return mHeaderBar.get(); }
    // The widget of an item, or of a segment of a segmented button (index); null when not shown.
    GtkWidget* itemWidget(cToolbarItem const& item, int segment = -1) const;
    // The shown item's identifier ("ZOP_" and a process-wide running number,
    // new each time the toolbar is shown; also the widget's name); empty when
    // not shown.
    zopCore::cString itemIdentifier(cToolbarItem const& item) const;

private:
    struct sShownItem
    {
        std::shared_ptr<cToolbarItem> mItem;
        GtkWidget* mWidget = nullptr;
        std::vector<GtkWidget*> mSegments;
        std::string mIdentifier;
        // The label showing the item's label, where the display mode shows one.
        GtkWidget* mItemLabel = nullptr;
    };

    void show();
    void hide();
    GtkWidget* makeWidget(sShownItem& shown);
    GtkWidget* makeButton(std::shared_ptr<cToolbarButton> const& button, sShownItem& shown);
    GtkWidget* showContent(GtkWidget* widget, cToolbarButton const& button) const;
    GtkWidget* makeSegmentedButton(std::shared_ptr<cToolbarSegmentedButton> const& button, sShownItem& shown);
    void fillSegments(std::shared_ptr<cToolbarSegmentedButton> const& button, sShownItem& shown);
    static GtkWidget* makeMenuIndicator(std::shared_ptr<cMenu> const& menu);
    void segmentsChanged(std::shared_ptr<cToolbarSegmentedButton> const& button);
    void watchSegments(cToolbarSegmentedButton& button, bool watch);
    static GtkWidget* makeSpacer(cToolbarSpacer const& spacer);
    void segmentClicked(std::shared_ptr<cToolbarSegmentedButton> const& button, size_t index);
    void syncSegments(sShownItem const& shown) const;
    sShownItem* findShown(cToolbarItem const& item);
    void connect(sShownItem const& shown);
    void disconnect(sShownItem const& shown);

    platform::toolkit::ObjectRef<GtkWidget> mHeaderBar;
    platform::toolkit::ObjectRef<GtkWindow> mWindow;
    GtkWidget* mRow = nullptr; // the items' row, owned by the header bar while shown
    std::vector<sShownItem> mShown;
    bool mSyncing = false;
    int mDisplayMode = 1;
};

} // namespace zopUI
