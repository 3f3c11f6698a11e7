#pragma once

#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/View.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeView.h"

#include <memory>
#include <string>

typedef struct _GtkCssProvider GtkCssProvider;
typedef struct _GtkEventController GtkEventController;

namespace zopUI
{

// A peer's view on the desktop: one toolkit view (a GTK widget). A peer makes
// it in its createView, for instance
//     return std::make_unique<cGtkView>(std::make_unique<platform::toolkit::Button>(...),
//     cGtkView::kControl);
// and reaches its widget again with toolkitView<Button>(*this). A view made
// over a FrameContainer holds the views of the peer's children.
class cGtkView : public cNativeView
{
public:
    enum Kind
    {
        // Follows neither the enabled state nor the font (panels, drawings).
        kPlain,
        // Takes input or shows text: follows both.
        kControl,
    };

    explicit cGtkView(std::unique_ptr<platform::toolkit::View> view, Kind kind = kPlain);
    ~cGtkView() override;

    platform::toolkit::View& view() const { return *mView; }
    template <class T>
    T* viewAs() const
    {
        return dynamic_cast<T*>(mView.get());
    }

    void setFrame(Bounds const& frame) override;
    void setHidden(bool hidden) override;
    void setEnabled(bool enabled) override;
    void setFont(zopGraphics::cFont const& font) override;
    void setToolTip(zopCore::cString const& text) override;
    void setCursor(int kind) override;
    void setNeedsDisplay() override;
    void makeFirstResponder() override;
    // Marks the widget as the component's.
    void setComponent(std::weak_ptr<cComponent> const& component) override;
    // A secondary press on the widget, caught before the widget's own
    // handlers, goes to the presenter.
    void setContextMenuPresenter(ContextMenuPresenter presenter) override;
    void addSubview(cNativeView& child) override;
    void removeFromSuperview() override;
    bool hasSuperview() const override;
    bool isDescendantOf(cNativeView const& other) const override;
    std::optional<Location> getMousePosition() const override;
    void* getNativeHandle() const override;
    float getBackingScaleFactor() const override;

private:
    std::unique_ptr<platform::toolkit::View> mView;
    Kind mKind;
    platform::toolkit::ObjectRef<GtkCssProvider> mFontStyle;
    ContextMenuPresenter mContextMenuPresenter;
    // The click controller that catches the secondary press; the widget owns it.
    GtkEventController* mContextMenuClick = nullptr;
};

// The toolkit view of a peer's current view, as the type the peer made it;
// null without a view or for another type.
template <class T>
T* toolkitView(cNativeComponent const& peer)
{
    auto const* view = dynamic_cast<cGtkView const*>(peer.getView());
    return view ? view->viewAs<T>() : nullptr;
}

// The component of the nearest peer view at or above the widget (across a
// popover, its parent is the widget it points at) that lies in a window
// (its root container is one); empty when there is none.
std::shared_ptr<cComponent> windowComponentOfWidget(GtkWidget* widget);

// The style sheet that gives a widget the font: the family when the desktop
// has it, else the system font at the size (the system size below 1 point);
// bold and italic in either case (the bold system font is named "<family> Bold",
// which no desktop has as a family).
std::string fontStyleSheet(zopGraphics::cFont const& font, bool familyAvailable);
bool isFontFamilyAvailable(std::string const& family);

// The desktop's cursor name of a built-in cursor kind.
char const* cursorName(int kind);

} // namespace zopUI
