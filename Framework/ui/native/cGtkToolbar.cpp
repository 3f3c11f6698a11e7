/*
 * Builds a row of GTK widgets from a toolbar's items, places it in the window's header bar and
 * keeps the widgets and the items in step. show() makes an entry in mShown for each item before
 * connecting listeners, and hide() disconnects them before dropping the entries. Clicks go to the
 * model first, and the widgets then take the state the model settled on. While mSyncing is set,
 * toggle changes come from the model and the click handlers must not send them back. Listeners
 * that need an entry look it up by item when they run.
 */
#include "ui/native/cGtkToolbar.h"

#include "platform/toolkit/Controls.h"
#include "platform/toolkit/HeaderBar.h"
#include "platform/toolkit/Window.h"
#include "ui/cMenu.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"
#include "ui/cWindow.h"
#include "ui/native/GtkImages.h"
#include "ui/native/cGtkWindow.h"
#include "uibase/cImageButtonImageSet.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace zopUI
{

namespace
{
constexpr int kImageSize = 24;
constexpr int kSmallImageSize = 16;
constexpr int kFixedSpace = 12;
constexpr int kSegmentedHeight = 25;

// The numbers of the items' identifiers ("ZOP_" and the number): each shown item
// takes the next, also when the toolbar is shown again.
int gNextIdentifier = 0;

// A size hint with its unset (-1) parts given the display mode's default: 40 x
// 27 with icons and labels, 41 x 22 otherwise.
zopMath::Dimension2<int> withDefaults(zopMath::Dimension2<int> hint, int displayMode)
{
    // The two parts are filled in separately: a hint of -1 x 30 becomes 40 x 30 in mode 2 and 41 x
    // 30 in the others.
    bool const iconAndLabel = displayMode == 2;
    return {hint.width == -1 ? (iconAndLabel ? 40 : 41) : hint.width,
            hint.height == -1 ? (iconAndLabel ? 27 : 22) : hint.height};
}

void onClicked(GtkWidget* widget, std::function<void()> handler)
{
    // The handler is copied to the heap because it must outlive this call; GLib runs the closure
    // notifier when the signal connection ends, for instance with the widget, and that deletes the
    // copy.
    g_signal_connect_data(
        widget, "clicked",
        G_CALLBACK(+[](GtkWidget*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }),
        new std::function<void()>(std::move(handler)),
        +[](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
        GConnectFlags(0));
}

// The picture of an image set's normal state; null without a picture.
GtkWidget* imageOf(cImageSet const* images, int size = kImageSize)
{
    return images ? newImageWidget(*images, 0, size) : nullptr;
}

void setToolTip(GtkWidget* widget, zopCore::cString const& text)
{
    // A null text removes the tool tip. GTK copies the string, so the temporary may go right after
    // the call.
    gtk_widget_set_tooltip_text(widget, text.isEmpty() ? nullptr : text.toStdString().c_str());
}

platform::toolkit::Window* toolkitWindow(cToolbar const& toolbar)
{
    // Null while the toolbar has no window, or the window has no peer of this desktop or no
    // toolkit window yet.
    auto const window = toolbar.window();
    auto const peer = window ? std::dynamic_pointer_cast<cGtkWindow>(window->getNativeComponent()) : nullptr;
    return peer ? peer->getToolkitWindow() : nullptr;
}

// Puts the row of items into the window's header bar or takes it out, keeping
// the content's size: the window grows or shrinks with the bar.
void setTitleRow(platform::toolkit::Window& window, GtkWidget* header, GtkWidget* row, bool shown)
{
    // Read before the row moves, since the row can change the height of the bar and with it the
    // room left for the content.
    platform::toolkit::sSize const content = window.contentSize();
    if (shown)
        platform::toolkit::addToHeaderBar(header, row, false);
    else
        platform::toolkit::removeFromHeaderBar(header, row);
    window.setContentSize(content);
}
} // namespace

cGtkToolbar::cGtkToolbar(std::shared_ptr<cToolbar> const& toolbar) : cNativeToolbar(toolbar) {}

cGtkToolbar::~cGtkToolbar()
{
    // The listeners capture this peer, so they have to be gone before it is.
    hide();
}

void cGtkToolbar::displayableChanged(bool displayable)
{
    // Hiding first also when the toolbar becomes displayable makes a repeated call rebuild the row
    // instead of adding a second one with doubled listeners.
    hide();
    if (displayable)
        show();
}

void cGtkToolbar::show()
{
    auto const bar = toolbar();
    platform::toolkit::Window* const window = bar ? toolkitWindow(*bar) : nullptr;
    GtkWidget* const header = window ? platform::toolkit::windowHeaderBar(window->gtkWindow()) : nullptr;
    // Nothing has been stored yet at this point, so a later hide() finds nothing to undo.
    if (!header)
        return;
    // Kept so that hide() can tell whether the toolbar still belongs to the window that got the
    // row.
    mWindow = platform::toolkit::ObjectRef<GtkWindow>::share(window->gtkWindow());
    mHeaderBar = platform::toolkit::ObjectRef<GtkWidget>::share(header);
    gtk_widget_set_name(header, "ZOP_Toolbar");
    // Read once for each showing: a later change of the mode reaches the widgets when the toolbar
    // is shown again.
    mDisplayMode = bar->displayMode();
    mRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    // The row takes the free width of the bar, which is what the flexible spaces in it share out.
    gtk_widget_set_hexpand(mRow, TRUE);
    for (auto const& item : bar->toolbarItems())
    {
        sShownItem& shown = mShown.emplace_back();
        shown.mItem = item;
        // An item of an unknown kind has an entry but no widget, and connect() passes over it.
        if (GtkWidget* const widget = makeWidget(shown))
            gtk_box_append(GTK_BOX(mRow), widget);
    }
    // Connecting waits until the entries are complete, because the listeners search mShown.
    for (sShownItem const& shown : mShown)
        connect(shown);
    setTitleRow(*window, header, mRow, true);
}

void cGtkToolbar::hide()
{
    // Disconnecting needs the items, so it comes before the entries that hold them are cleared.
    for (sShownItem const& shown : mShown)
        disconnect(shown);
    mShown.clear();
    // The row is taken out only if it still sits in the header bar it was put into.
    if (mHeaderBar && mRow && gtk_widget_get_ancestor(mRow, GTK_TYPE_HEADER_BAR) == mHeaderBar.get())
    {
        auto const bar = toolbar();
        platform::toolkit::Window* const window = bar ? toolkitWindow(*bar) : nullptr;
        // The content size is kept only when the toolbar's present window is the one that got the
        // row; otherwise resizing would hit a different window, and the row is simply removed.
        if (window && window->gtkWindow() == mWindow.get())
            setTitleRow(*window, mHeaderBar.get(), mRow, false);
        else
            platform::toolkit::removeFromHeaderBar(mHeaderBar.get(), mRow);
    }
    // With the fields cleared, a second hide() does nothing, as when the toolbar is hidden and its
    // peer then destroyed.
    mRow = nullptr;
    mHeaderBar = {};
    mWindow = {};
}

GtkWidget* cGtkToolbar::makeWidget(sShownItem& shown)
{
    if (auto const segmented = std::dynamic_pointer_cast<cToolbarSegmentedButton>(shown.mItem))
        shown.mWidget = makeSegmentedButton(segmented, shown);
    else if (auto const button = std::dynamic_pointer_cast<cToolbarButton>(shown.mItem))
        shown.mWidget = makeButton(button, shown);
    else if (auto const spacer = std::dynamic_pointer_cast<cToolbarSpacer>(shown.mItem))
        shown.mWidget = makeSpacer(*spacer);
    if (shown.mWidget)
    {
        // Numbers go only to items that got a widget: starting from 0, a button, an item of
        // unknown kind and a spacer give ZOP_0, none and ZOP_1.
        shown.mIdentifier = "ZOP_" + std::to_string(gNextIdentifier++);
        gtk_widget_set_name(shown.mWidget, shown.mIdentifier.c_str());
        gtk_widget_set_sensitive(shown.mWidget, shown.mItem->enabled());
        // Segments carry tool tips of their own, so a segmented item's tip is set only while it
        // has no segments.
        if (shown.mSegments.empty())
            setToolTip(shown.mWidget, shown.mItem->toolTip());
    }
    return shown.mWidget;
}

GtkWidget* cGtkToolbar::makeSpacer(cToolbarSpacer const& spacer)
{
    switch (spacer.spacerType())
    {
    case kToolbarFixedSpace:
        // Gives way before the items when the window is narrow.
        return platform::toolkit::newGivingSpace(kFixedSpace);
    case kToolbarFlexibleSpace:
    {
        // An empty box that expands takes up the width left over, pushing the items after it to
        // the far end; several of them share that width.
        GtkWidget* const space = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_widget_set_hexpand(space, TRUE);
        return space;
    }
    case kToolbarSeparator:
        return gtk_separator_new(GTK_ORIENTATION_VERTICAL);
    default:
        // A spacer of any other type gets no widget and leaves no gap.
        return nullptr;
    }
}

GtkWidget* cGtkToolbar::makeButton(std::shared_ptr<cToolbarButton> const& button, sShownItem& shown)
{
    bool const toggle = button->buttonType() == kToolbarToggleButton;
    GtkWidget* const widget = toggle ? gtk_toggle_button_new() : gtk_button_new();
    // Remembered so that a changed item label can be written into it; null when the button does
    // not show that label.
    shown.mItemLabel = showContent(widget, *button);
    gtk_button_set_has_frame(GTK_BUTTON(widget), button->drawBackground());
    // The filled-in sizes go back to the model, so a button with unset sizes reports 40 x 27 or 41
    // x 22 once it is shown.
    button->setMinimumSize(withDefaults(button->minimumSize(), mDisplayMode));
    button->setMaximumSize(withDefaults(button->maximumSize(), mDisplayMode));
    // GTK has a size request for the minimum but none for the maximum, which therefore stays with
    // the model.
    gtk_widget_set_size_request(widget, button->minimumSize().width, button->minimumSize().height);
    if (toggle)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), button->toggleState());
    // The click handler lives as long as the widget and must not keep the model alive; a click
    // after the model is gone does nothing.
    std::weak_ptr<cToolbarButton> const weak = button;
    onClicked(widget,
              [this, weak, widget, toggle]
              {
                  auto const model = weak.lock();
                  if (!model)
                      return;
                  if (!toggle)
                  {
                      model->action.fire();
                      return;
                  }
                  // GTK has already flipped the button when this handler runs, so the model is
                  // told to follow, unless it is disabled.
                  if (!mSyncing && model->enabled())
                      model->toggle(false);
                  // A click the behaviour or a veto refused is undone here.
                  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), model->toggleState());
              });
    return widget;
}

// By the display mode: the label alone (0), the picture over the item's label,
// small (1) or regular (2), or the picture alone (3); the button's text where
// it has no picture. Answers the label that shows the item's label, if any.
GtkWidget* cGtkToolbar::showContent(GtkWidget* widget, cToolbarButton const& button) const
{
    // Mode 0 asks for no picture and so takes the same path as a button that has none.
    GtkWidget* const image = mDisplayMode == 0 ? nullptr
                                               : imageOf(button.imageSet().get(),
                                                         mDisplayMode == 1 ? kSmallImageSize : kImageSize);
    if (!image)
    {
        gtk_button_set_label(GTK_BUTTON(widget),
                             (mDisplayMode == 0 ? button.title() : button.text()).toStdString().c_str());
        // GTK makes a label child for the text. It is answered only in mode 0, where it shows the
        // item's label; in the other modes it shows the button's text, which a change of the
        // item's label must not overwrite.
        return mDisplayMode == 0 ? gtk_button_get_child(GTK_BUTTON(widget)) : nullptr;
    }
    if (mDisplayMode != 1 && mDisplayMode != 2)
    {
        gtk_button_set_child(GTK_BUTTON(widget), image);
        return nullptr;
    }
    GtkWidget* const column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_box_append(GTK_BOX(column), image);
    GtkWidget* const label = gtk_label_new(button.title().toStdString().c_str());
    if (mDisplayMode == 1)
        gtk_widget_add_css_class(label, "caption");
    gtk_box_append(GTK_BOX(column), label);
    // Setting the child drops the button's previous content, so a label answered by an earlier
    // call is no longer valid and the caller must store this one in its place.
    gtk_button_set_child(GTK_BUTTON(widget), column);
    return label;
}

zopCore::cString cGtkToolbar::itemIdentifier(cToolbarItem const& item) const
{
    // An item that is not shown, or has no widget, gives an empty identifier.
    for (sShownItem const& shown : mShown)
        if (shown.mItem.get() == &item)
            return zopCore::cString(shown.mIdentifier.c_str());
    return {};
}

GtkWidget* cGtkToolbar::makeSegmentedButton(std::shared_ptr<cToolbarSegmentedButton> const& button,
                                            sShownItem& shown)
{
    GtkWidget* const row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    // GTK's "linked" style joins the children into one control without gaps.
    gtk_widget_add_css_class(row, "linked");
    // Set before the call because fillSegments() adds the toggles to shown.mWidget.
    shown.mWidget = row;
    fillSegments(button, shown);
    return row;
}

// One toggle per segment, in order, with its picture, tool tip and enabled
// state; a segment with a menu has a drop-down arrow beside it that opens the
// menu. The item is as wide as its segments and 25 high.
void cGtkToolbar::fillSegments(std::shared_ptr<cToolbarSegmentedButton> const& button, sShownItem& shown)
{
    // The row is filled again whenever segments come or go. The old toggles are removed and
    // mSegments is cleared with them, since its pointers would otherwise name widgets no longer in
    // the row.
    while (GtkWidget* child = gtk_widget_get_first_child(shown.mWidget))
        gtk_box_remove(GTK_BOX(shown.mWidget), child);
    shown.mSegments.clear();
    std::weak_ptr<cToolbarSegmentedButton> const weak = button;
    for (auto const& segment : button->buttons())
    {
        GtkWidget* const toggle = gtk_toggle_button_new();
        if (GtkWidget* const image = imageOf(segment->imageSet().get()))
            gtk_button_set_child(GTK_BUTTON(toggle), image);
        setToolTip(toggle, segment->toolTip());
        gtk_widget_set_sensitive(toggle, segment->enabled());
        onClicked(toggle,
                  [this, weak, segment]
                  {
                      // The index is looked up at the click and not stored, so it stays right when
                      // segments are added or removed before this one.
                      if (auto const model = weak.lock())
                          segmentClicked(model, model->indexOfButton(segment));
                  });
        gtk_box_append(GTK_BOX(shown.mWidget), toggle);
        // Only toggles are listed, not the arrows, so places here match those in buttons(): with a
        // menu on the first of two segments the row has three children but mSegments has two
        // entries.
        shown.mSegments.push_back(toggle);
        if (auto const menu = segment->secondaryMenu())
            gtk_box_append(GTK_BOX(shown.mWidget), makeMenuIndicator(menu));
    }
    syncSegments(shown);
    int width = 0;
    // This asks for the natural width with no height given. Minimum and maximum then get the same
    // size, so a row measuring 90 is fixed at 90 x 25 in the model.
    gtk_widget_measure(shown.mWidget, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr, nullptr);
    button->setMinimumSize({width, kSegmentedHeight});
    button->setMaximumSize({width, kSegmentedHeight});
}

GtkWidget* cGtkToolbar::makeMenuIndicator(std::shared_ptr<cMenu> const& menu)
{
    GtkWidget* const arrow = gtk_button_new_from_icon_name("pan-down-symbolic");
    gtk_widget_add_css_class(arrow, "qrx-menu-indicator");
    // The arrow does not keep the menu alive; without the menu a click on it does nothing.
    std::weak_ptr<cMenu> const weak = menu;
    onClicked(arrow,
              [weak, arrow]
              {
                  auto const owner = weak.lock();
                  if (!owner)
                      return;
                  // The menu is initialized at each click, before its native peer is asked for.
                  owner->initialize();
                  // The menu opens at the arrow's lower left corner: (0, 25) for an arrow 25 high.
                  if (auto const peer =
                          std::dynamic_pointer_cast<cNativeMenuContainer>(owner->nativeMenuComponent()))
                      peer->popUpContextMenu(arrow, {0, gtk_widget_get_height(arrow)});
              });
    return arrow;
}

void cGtkToolbar::segmentsChanged(std::shared_ptr<cToolbarSegmentedButton> const& button)
{
    auto const shown = std::find_if(mShown.begin(), mShown.end(),
                                    [&](sShownItem const& entry) { return entry.mItem == button; });
    // A toolbar that does not show this button has no toggles to rebuild.
    if (shown == mShown.end())
        return;
    // Listeners are taken off before the rebuild and put on after it, so a segment that stays is
    // not listened to twice and a new one is picked up.
    watchSegments(*button, false);
    fillSegments(button, *shown);
    watchSegments(*button, true);
}

// Each segment's enabled state reaches its toggle at the segment's place.
void cGtkToolbar::watchSegments(cToolbarSegmentedButton& button, bool watch)
{
    for (auto const& segment : button.buttons())
    {
        if (!watch)
        {
            segment->enabledChanged.disconnect(this);
            continue;
        }
        // The listener is stored in the segment, which the button holds; strong pointers here
        // would form a ring that keeps both alive.
        std::weak_ptr<cToolbarItem> const item = button.shared_from_this();
        std::weak_ptr<cToolbarButtonSegment> const watched = segment;
        segment->enabledChanged.connect(
            this,
            [this, item, watched](bool enabled)
            {
                auto const owner = std::dynamic_pointer_cast<cToolbarSegmentedButton>(item.lock());
                auto const changed = watched.lock();
                if (!owner || !changed)
                    return;
                // The toggle is looked up when the change arrives, because fillSegments() replaces
                // the toggles and a segment's place can move.
                if (GtkWidget* const toggle = itemWidget(*owner, int(owner->indexOfButton(changed))))
                    gtk_widget_set_sensitive(toggle, enabled);
            });
    }
}

void cGtkToolbar::segmentClicked(std::shared_ptr<cToolbarSegmentedButton> const& button, size_t index)
{
    // Changes made by syncSegments() are not clicks, and an index outside the list belongs to no
    // segment.
    if (mSyncing || index >= button->buttons().size())
        return;
    auto const& segment = button->buttons()[index];
    // With select-one a click always selects, so clicking the selected segment leaves it selected;
    // with the other types the same click deselects it.
    if (segment->enabled())
        button->setSelected(segment, button->selectionType() == kSelectOne || !button->isSelected(segment));
    // GTK has flipped the clicked toggle by itself, so all toggles are set from the model again,
    // also when the segment was disabled or the selection did not change.
    auto const shown = std::find_if(mShown.begin(), mShown.end(),
                                    [&](sShownItem const& entry) { return entry.mItem == button; });
    if (shown != mShown.end())
        syncSegments(*shown);
}

void cGtkToolbar::syncSegments(sShownItem const& shown) const
{
    auto const button = std::dynamic_pointer_cast<cToolbarSegmentedButton>(shown.mItem);
    if (!button)
        return;
    // The method is const but has to raise the flag while it sets the toggles, so that click
    // handlers take no notice.
    auto& syncing = const_cast<bool&>(mSyncing);
    syncing = true;
    auto const& segments = button->buttons();
    // The model's list can already have changed while the toggles have not been rebuilt; with
    // three toggles and two segments only the first two are set.
    for (size_t index = 0; index < shown.mSegments.size() && index < segments.size(); ++index)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(shown.mSegments[index]),
                                     button->isSelected(segments[index]));
    syncing = false;
}

void cGtkToolbar::connect(sShownItem const& shown)
{
    GtkWidget* const widget = shown.mWidget;
    if (!widget)
        return;
    // The widget is captured as a plain pointer, which holds because hide() disconnects before it
    // lets the row go. Every event connected in this method needs its counterpart in disconnect().
    shown.mItem->enabledChanged.connect(this, [widget](bool enabled, std::shared_ptr<cToolbarItem> const&)
                                        { gtk_widget_set_sensitive(widget, enabled); });
    if (auto const segmented = std::dynamic_pointer_cast<cToolbarSegmentedButton>(shown.mItem))
    {
        std::weak_ptr<cToolbarSegmentedButton> const weak = segmented;
        // Adding and removing share one handler, which ignores what changed and rebuilds the whole
        // row of segments.
        auto const changed = [this, weak](auto const&, unsigned long)
        {
            if (auto const model = weak.lock())
                segmentsChanged(model);
        };
        segmented->segmentAdded.connect(this, changed);
        segmented->segmentRemoved.connect(this, changed);
        watchSegments(*segmented, true);
        segmented->selectionChanged.connect(this,
                                            [this, item = shown.mItem.get()](auto const&, bool)
                                            {
                                                if (sShownItem* const found = findShown(*item))
                                                    syncSegments(*found);
                                            });
        // The listeners below are for items that show a single tool tip, label or picture, which a
        // segmented button does not.
        return;
    }
    shown.mItem->toolTipChanged.connect(this,
                                        [widget](zopCore::cString const& text) { setToolTip(widget, text); });
    // The label is looked up on each change: a new picture makes a new label.
    shown.mItem->labelChanged.connect(this,
                                      [this, item = shown.mItem.get()](zopCore::cString const& text)
                                      {
                                          // The entry's label is null in the modes that do not
                                          // show the item's label; the change is then passed over.
                                          sShownItem* const found = findShown(*item);
                                          if (found && found->mItemLabel)
                                              gtk_label_set_text(GTK_LABEL(found->mItemLabel),
                                                                 text.toStdString().c_str());
                                      });
    if (auto const button = std::dynamic_pointer_cast<cToolbarButton>(shown.mItem))
    {
        // The model may give the button its picture (or another one) after it is shown.
        button->imageSetChanged.connect(this,
                                        [this, model = button.get()](auto const&)
                                        {
                                            // The content is built anew and its label stored
                                            // again, so that later label changes reach the widget
                                            // now on screen.
                                            if (sShownItem* const found = findShown(*model))
                                                found->mItemLabel = showContent(found->mWidget, *model);
                                        });
        button->checkedChanged.connect(this,
                                       [this, widget](bool checked)
                                       {
                                           // Push buttons are connected too but have no checked
                                           // state to show.
                                           if (GTK_IS_TOGGLE_BUTTON(widget))
                                           {
                                               // Raised so that the click handler does not toggle
                                               // the model again for a change that came from it.
                                               mSyncing = true;
                                               gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget),
                                                                            checked);
                                               mSyncing = false;
                                           }
                                       });
        // A button without a picture shows its text, unless only item labels show.
        button->textChanged.connect(
            this,
            [this, widget](zopCore::cString const& text, auto const&)
            {
                // The child is a plain label only when text is shown; a picture, or a picture with
                // its label in a column, is left alone.
                if (mDisplayMode != 0 && GTK_IS_LABEL(gtk_button_get_child(GTK_BUTTON(widget))))
                    gtk_button_set_label(GTK_BUTTON(widget), text.toStdString().c_str());
            });
    }
}

void cGtkToolbar::disconnect(sShownItem const& shown)
{
    shown.mItem->enabledChanged.disconnect(this);
    shown.mItem->toolTipChanged.disconnect(this);
    shown.mItem->labelChanged.disconnect(this);
    // Mirrors connect(). An item that had no widget was never connected, and passes through here
    // as well.
    if (auto const segmented = std::dynamic_pointer_cast<cToolbarSegmentedButton>(shown.mItem))
    {
        segmented->selectionChanged.disconnect(this);
        segmented->segmentAdded.disconnect(this);
        segmented->segmentRemoved.disconnect(this);
        watchSegments(*segmented, false);
    }
    if (auto const button = std::dynamic_pointer_cast<cToolbarButton>(shown.mItem))
    {
        button->imageSetChanged.disconnect(this);
        button->checkedChanged.disconnect(this);
        button->textChanged.disconnect(this);
    }
}

cGtkToolbar::sShownItem* cGtkToolbar::findShown(cToolbarItem const& item)
{
    auto const found = std::find_if(mShown.begin(), mShown.end(),
                                    [&](sShownItem const& entry) { return entry.mItem.get() == &item; });
    // The pointer leads into mShown and is good only until the entries change, so callers use it
    // at once and do not keep it.
    return found == mShown.end() ? nullptr : &*found;
}

GtkWidget* cGtkToolbar::itemWidget(cToolbarItem const& item, int segment) const
{
    for (sShownItem const& shown : mShown)
    {
        if (shown.mItem.get() != &item)
            continue;
        // A negative segment asks for the whole item. Otherwise the number picks a toggle, and one
        // past the end gives null: with three toggles, 0 to 2 are valid.
        if (segment < 0)
            return shown.mWidget;
        return static_cast<size_t>(segment) < shown.mSegments.size() ? shown.mSegments[size_t(segment)]
                                                                     : nullptr;
    }
    return nullptr;
}

// The item's span along the top edge of the window's content: the popups it
// opens point at the content just below the item.
Bounds cGtkToolbar::itemBounds(cToolbarItem const& item) const
{
    GtkWidget* const widget = itemWidget(item);
    GtkWidget* const content = mWindow ? gtk_window_get_child(mWindow.get()) : nullptr;
    graphene_rect_t bounds;
    // GTK cannot compute the bounds when the two widgets share no common ancestor; the result is
    // then empty, as it is for an item that is not shown.
    if (!widget || !content || !gtk_widget_compute_bounds(widget, content, &bounds))
        return {};
    // The item sits in the header bar above the content, so only its horizontal span is used: an x
    // of 120.4 and a width of 40 give {120, 0, 40, 1}.
    return {int(std::lround(bounds.origin.x)), 0, int(std::lround(bounds.size.width)), 1};
}

} // namespace zopUI
