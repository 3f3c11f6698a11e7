/*
 * Ties button models to GTK buttons in both directions: signals of the model change the control,
 * and a click on the control goes to the model. The control is built once, with its content,
 * colour and size, and each later change looks it up through the view and does nothing while there
 * is none. Image buttons rebuild their content when the image set or the title changes, but a
 * press or a change of the enabled state merely swaps the picture inside the existing image. Peers
 * hold their models weakly, and callbacks that GTK may run late reach the peer through the model.
 */
#include "ui/native/cNativeButton.h"

#include "platform/toolkit/Controls.h"
#include "ui/cButton.h"
#include "ui/cDialogButton.h"
#include "ui/cImageButton.h"
#include "ui/cToggleButton.h"
#include "ui/native/GtkImages.h"
#include "ui/native/GtkStyles.h"
#include "ui/native/cGtkView.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageSet.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace zopUI
{
using platform::toolkit::Button;

namespace
{
char const* const kTitleColourPrefix = "qrx-title-";
// The GTK image an image button shows its pictures in, and the state shown.
char const* const kPictureKey = "qrx-picture";
// The state is kept beside the image so that showPicture() can tell whether the picture has to
// change at all.
char const* const kPictureStateKey = "qrx-picture-state";

// The states of a toggle's image set that its peer shows.
constexpr int kToggleChecked = 0;
// The numbers run against the bool: selected is 0 and not selected is 1, so a selection cannot
// simply be converted to a state.
constexpr int kToggleUnchecked = 1;
constexpr int kToggleDownUnchecked = 10;

// Where the title goes beside the image: the box's orientation and whether the
// title comes first.
struct sTitlePlace
{
    GtkOrientation mOrientation;
    bool mTitleFirst;
};

sTitlePlace titlePlace(TextLocation location)
{
    switch (location)
    {
    case kTextBelowImage:
        return {GTK_ORIENTATION_VERTICAL, false};
    case kTextAboveImage:
        return {GTK_ORIENTATION_VERTICAL, true};
    case kTextLeftOfImage:
        return {GTK_ORIENTATION_HORIZONTAL, true};
    // Any other location puts the title to the right of the image. kImageOnly does not get this
    // far, as newImageContent() returns before asking.
    default:
        return {GTK_ORIENTATION_HORIZONTAL, false};
    }
}

// The image with the title beside it; the image alone without a title or
// when the button shows only its image.
GtkWidget* newImageContent(cImageButton const& button, GtkWidget* image)
{
    std::string const title = button.text().toStdString();
    if (title.empty() || button.textLocation() == kImageOnly)
        return image;
    sTitlePlace const place = titlePlace(button.textLocation());
    GtkWidget* const box = gtk_box_new(place.mOrientation, button.spacing());
    GtkWidget* const label = gtk_label_new(title.c_str());
    // Appending hands the new widgets to the box, which then keeps them alive. For
    // kTextLeftOfImage the box is horizontal and the label goes in first, then the image.
    gtk_box_append(GTK_BOX(box), place.mTitleFirst ? label : image);
    gtk_box_append(GTK_BOX(box), place.mTitleFirst ? image : label);
    return box;
}
} // namespace

// Both weak pointers refer to the same model. mImageButton stays empty when the model is not an
// image button, and later code tells the two cases apart by that.
cNativeButton::cNativeButton(cComponent& component)
    : cNativeComponent(component), mButton(std::dynamic_pointer_cast<cButton>(getComponent())),
      mImageButton(std::dynamic_pointer_cast<cImageButton>(getComponent()))
{
    if (auto model = mButton.lock())
    {
        model->textChanged.addConnection(this, &cNativeButton::textChanged);
        model->textColorChanged.connect(this,
                                        [this](zopMath::Color4<float> const&)
                                        {
                                            // A colour set before the view exists needs no
                                            // handling here, since createView() shows the model's
                                            // current colour.
                                            if (Button* control = button())
                                                showTitleColour(*control);
                                        });
    }
    if (auto images = mImageButton.lock())
    {
        images->imageSetChanged.connect(this, [this](cImageButton::ImageSetPtr const&) { contentChanged(); });
        images->drawBackgroundChanged.connect(this, [this](bool) { contentChanged(); });
        images->textLocationChanged.connect(this, [this](TextLocation) { contentChanged(); });
    }
}

cNativeButton::~cNativeButton()
{
    if (auto model = mButton.lock())
    {
        // A connection made with a member function is removed with the same object and function,
        // one made with a lambda by the object alone.
        model->textChanged.removeConnection(this, &cNativeButton::textChanged);
        model->textColorChanged.disconnect(this);
    }
    if (auto images = mImageButton.lock())
    {
        images->imageSetChanged.disconnect(this);
        images->drawBackgroundChanged.disconnect(this);
        images->textLocationChanged.disconnect(this);
    }
}

std::unique_ptr<Button> cNativeButton::makeButton() const
{
    auto model = mButton.lock();
    return std::make_unique<Button>(Button::Kind::kPush, model ? model->text().toStdString() : std::string());
}

std::unique_ptr<cNativeView> cNativeButton::createView()
{
    // The helpers below take the control as an argument because button() finds it through the
    // view, which does not exist yet. The content has to be in place before applyNaturalSize()
    // measures the control.
    std::unique_ptr<Button> control = makeButton();
    showContent(*control);
    followControlState(*control);
    showTitleColour(*control);
    applyNaturalSize(*control);
    // Connected last, so that the state makeButton() gives a toggle is not taken for a click.
    control->setOnAction([this] { clicked(); });
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

Button* cNativeButton::button() const
{
    return toolkitView<Button>(*this);
}

void cNativeButton::clicked()
{
    if (auto model = mButton.lock())
        model->actionEvent.fire();
}

void cNativeButton::textChanged(zopCore::cString const& text)
{
    Button* control = button();
    if (!control)
        return;
    // The title of an image button can be a label beside the picture, so the whole content is
    // built again instead of setting the title alone.
    if (mImageButton.expired())
        control->setTitle(text.toStdString());
    else
        showContent(*control);
    applyNaturalSize(*control);
}

// GTK takes a new font into its measure once a frame has laid the button
// out again: the size is taken then (at the frame after), through the model,
// since the peer may be gone by that time.
void cNativeButton::updateFont()
{
    cNativeComponent::updateFont();
    Button* control = button();
    if (!control)
        return;
    // This first measure may still use the old font; the tick callback below measures again.
    applyNaturalSize(*control);
    // Lives on the heap until GTK drops the callback, either after its last run or together with
    // the widget; the destroy function passed below deletes it in both cases. The weak pointer
    // keeps a waiting callback from prolonging the model's life.
    struct sRemeasure
    {
        std::weak_ptr<cButton> mModel;
        bool mLaidOut = false;
    };
    gtk_widget_add_tick_callback(
        control->widget(),
        +[](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean
        {
            auto& remeasure = *static_cast<sRemeasure*>(data);
            // exchange() returns the former value. The first tick gets false and asks for another
            // frame, because tick callbacks run before that frame's layout; the second tick gets
            // true and goes on to measure.
            if (!std::exchange(remeasure.mLaidOut, true))
                return G_SOURCE_CONTINUE;
            auto const model = remeasure.mModel.lock();
            auto const peer =
                model ? std::dynamic_pointer_cast<cNativeButton>(model->getNativeComponent()) : nullptr;
            if (Button* shown = peer ? peer->button() : nullptr)
                peer->applyNaturalSize(*shown);
            return G_SOURCE_REMOVE;
        },
        new sRemeasure{mButton}, [](gpointer data) { delete static_cast<sRemeasure*>(data); });
}

void cNativeButton::showTitleColour(Button& control) const
{
    auto const model = mButton.lock();
    zopMath::Color4<float> const colour = model ? model->textColor() : zopMath::Color4<float>::kClear;
    bool const clear = colour == zopMath::Color4<float>::kClear;
    // The rule names the label inside the button, so it covers a plain title as well as one beside
    // a picture. An empty class name leaves the title in the desktop's colour.
    setPrefixedStyleClass(control.widget(), kTitleColourPrefix,
                          clear ? std::string()
                                : colourStyleClass(kTitleColourPrefix, ".%s label", "color: %c;", colour));
}

void cNativeButton::contentChanged()
{
    if (Button* control = button())
    {
        showContent(*control);
        applyNaturalSize(*control);
    }
}

// GTK cannot draw the control below its minimum size, so that is the
// component's least size too. A control of a fixed height keeps it unless GTK
// needs more room.
void cNativeButton::applyNaturalSize(Button& control)
{
    Size minimum, natural;
    // The -1 asks for the size without fixing the other dimension.
    gtk_widget_measure(control.widget(), GTK_ORIENTATION_HORIZONTAL, -1, &minimum.width, &natural.width,
                       nullptr, nullptr);
    gtk_widget_measure(control.widget(), GTK_ORIENTATION_VERTICAL, -1, &minimum.height, &natural.height,
                       nullptr, nullptr);
    if (int const fixed = fixedHeight())
    {
        // With a fixed height of 22 and a GTK minimum of 18 both heights become 22; with a GTK
        // minimum of 26 both become 26. The maximum height is then set to the same value, while
        // the maximum width is left as it was.
        minimum.height = natural.height = std::max(fixed, minimum.height);
        setNativeMaximumSize({getNativeMaximumSize().width, minimum.height});
    }
    // Set before the early return below, so the least size follows the control even when somebody
    // else chose the preferred size.
    setNativeMinimumSize(minimum);
    auto const model = mButton.lock();
    // An empty size counts as not set. If this peer last gave 80 by 30 and the model still has it,
    // a longer title may widen it to 95 by 30; if the model has 120 by 30 instead, that size
    // stays.
    if (!model || (model->getPreferredSize() != Size{} && model->getPreferredSize() != mNaturalSize))
        return;
    model->setPreferredSize(natural);
    // Read back from the model, so that the next comparison works even if the model keeps
    // something other than the size it was given.
    mNaturalSize = model->getPreferredSize();
}

void cNativeButton::showContent(Button& control) const
{
    auto const images = mImageButton.lock();
    // Check boxes and radio buttons keep their own look.
    if (!images || !GTK_IS_BUTTON(control.widget()))
        return;
    gtk_button_set_has_frame(GTK_BUTTON(control.widget()), images->drawBackground());
    auto const set = images->imageSet();
    int const state = set ? shownState(*set, control) : 0;
    GtkWidget* const image = set ? newStateImageWidget(*set, state) : nullptr;
    // Stored even when null, so that showPicture() does not go on using an image that is no longer
    // shown. The widget data holds a plain pointer and no reference; the button's content is what
    // keeps the image alive.
    g_object_set_data(G_OBJECT(control.widget()), kPictureKey, image);
    g_object_set_data(G_OBJECT(control.widget()), kPictureStateKey, GINT_TO_POINTER(state));
    if (!image)
    {
        control.setTitle(images->text().toStdString());
        return;
    }
    // The button itself is what the pointer presses, whatever it shows.
    GtkWidget* const content = newImageContent(*images, image);
    gtk_widget_set_can_target(content, false);
    // The button lets go of its former content here, including the old image, whose pointer has
    // already been replaced above.
    gtk_button_set_child(GTK_BUTTON(control.widget()), content);
}

int cNativeButton::pictureState(cImageSet const& images, bool enabled, bool pressed) const
{
    using Set = cImageButtonImageSet;
    if (images.isTemplate())
        return Set::kNormal;
    // Disabled is tested before pressed, so it wins when both apply. Without a disabled picture
    // the choice falls through to the pressed or the normal one.
    if (!enabled && images.getImage(Set::kDisabled))
        return Set::kDisabled;
    return pressed && images.getImage(Set::kPressed) ? Set::kPressed : Set::kNormal;
}

// A state without a picture shows the first state's.
int cNativeButton::shownState(cImageSet const& images, Button const& control) const
{
    GtkStateFlags const flags = gtk_widget_get_state_flags(control.widget());
    int const state =
        pictureState(images, !(flags & GTK_STATE_FLAG_INSENSITIVE), flags & GTK_STATE_FLAG_ACTIVE);
    // For example, a toggle set that has only picture 0 shows it for the unchecked state 1 too.
    return images.getImage(state) ? state : 0;
}

void cNativeButton::showPicture() const
{
    Button* const control = button();
    auto const images = mImageButton.lock();
    auto const set = images ? images->imageSet() : nullptr;
    if (!control || !set)
        return;
    GObject* const widget = G_OBJECT(control->widget());
    auto* const picture = static_cast<GtkWidget*>(g_object_get_data(widget, kPictureKey));
    int const state = shownState(*set, *control);
    // GTK also changes the flags for hover and focus, which do not affect the picture, so an
    // unchanged state ends here.
    if (!picture || GPOINTER_TO_INT(g_object_get_data(widget, kPictureStateKey)) == state)
        return;
    showImageState(picture, *set, state);
    g_object_set_data(widget, kPictureStateKey, GINT_TO_POINTER(state));
}

// GTK marks a press and a disabled control in the widget's state flags. The
// peer is reached through the model, since the control may outlive the peer.
void cNativeButton::followControlState(Button& control) const
{
    if (mImageButton.expired())
        return;
    using WeakModel = std::weak_ptr<cImageButton>;
    // The handler owns its weak pointer on the heap; GTK calls the second function to delete it
    // when the handler is removed, at the latest with the widget.
    g_signal_connect_data(
        control.widget(), "state-flags-changed",
        G_CALLBACK(+[](GtkWidget*, GtkStateFlags, gpointer data)
                   {
                       auto const model = static_cast<WeakModel*>(data)->lock();
                       if (auto const peer =
                               model ? std::dynamic_pointer_cast<cNativeButton>(model->getNativeComponent())
                                     : nullptr)
                           peer->showPicture();
                   }),
        new WeakModel(mImageButton), +[](gpointer data, GClosure*) { delete static_cast<WeakModel*>(data); },
        GConnectFlags(0));
}

cNativeToggleButton::cNativeToggleButton(cComponent& component)
    : cNativeButton(component), mToggle(std::dynamic_pointer_cast<cToggleButton>(getComponent()))
{
    if (auto model = mToggle.lock())
        model->toggleStateChanged.addConnection(this, &cNativeToggleButton::toggleStateChanged);
}

cNativeToggleButton::~cNativeToggleButton()
{
    if (auto model = mToggle.lock())
        model->toggleStateChanged.removeConnection(this, &cNativeToggleButton::toggleStateChanged);
}

std::unique_ptr<Button> cNativeToggleButton::makeButton() const
{
    auto model = mToggle.lock();
    Button::Kind kind = Button::Kind::kToggle;
    // Check boxes and radio buttons are told apart by the type of the model; every other toggle
    // stays a plain toggle button.
    if (std::dynamic_pointer_cast<cCheckBox>(model))
        kind = Button::Kind::kCheck;
    else if (std::dynamic_pointer_cast<cRadioButton>(model))
        kind = Button::Kind::kRadio;
    // Made on first need and kept in the peer, so a control made later joins the same anchor. It
    // is never placed in a view here.
    if (kind == Button::Kind::kRadio && !mRadioAnchor)
        mRadioAnchor = std::make_unique<Button>(Button::Kind::kRadio, std::string());
    auto control = std::make_unique<Button>(kind, model ? model->text().toStdString() : std::string(),
                                            kind == Button::Kind::kRadio ? mRadioAnchor.get() : nullptr);
    if (kind == Button::Kind::kRadio)
        allowCompactHeight(control->widget());
    // The model's selection, set before the action is connected.
    control->setState(model && model->toggleState());
    return control;
}

void cNativeToggleButton::clicked()
{
    auto model = mToggle.lock();
    if (mUpdating || !model)
        return;
    // The control has already flipped itself when this runs. If a checked control is clicked and
    // the model refuses, the control says false and the model true, and showState() sets the
    // control back to true.
    model->toggle(false);
    showState(model->toggleState());
}

void cNativeToggleButton::toggleStateChanged(bool selected)
{
    showState(selected);
}

void cNativeToggleButton::showState(bool selected)
{
    Button* control = button();
    if (control && control->state() != selected)
    {
        // Setting the state can run the control's action and so clicked(), which would toggle the
        // model a second time. The flag makes clicked() return at once.
        mUpdating = true;
        control->setState(selected);
        mUpdating = false;
    }
    // Needed even when the control already agrees: after a click the control has flipped by
    // itself, but its picture still shows the old selection.
    showPicture();
}

int cNativeToggleButton::fixedHeight() const
{
    return std::dynamic_pointer_cast<cRadioButton>(mToggle.lock()) ? kRadioHeight : 0;
}

int cNativeToggleButton::pictureState(cImageSet const& images, bool, bool pressed) const
{
    if (images.isTemplate())
        return kToggleUnchecked;
    // A press comes before the selection, so a pressed unchecked button without picture 10 shows
    // picture 0. The enabled state is not used: a disabled toggle keeps the picture of its
    // selection.
    if (pressed)
        return images.getImage(kToggleDownUnchecked) ? kToggleDownUnchecked : kToggleChecked;
    auto const model = mToggle.lock();
    return model && model->toggleState() ? kToggleChecked : kToggleUnchecked;
}

cNativeDialogButton::cNativeDialogButton(cComponent& component)
    : cNativeComponent(component), mButton(std::dynamic_pointer_cast<cDialogButton>(getComponent()))
{
    if (auto model = mButton.lock())
        model->titleChanged.addConnection(this, &cNativeDialogButton::titleChanged);
}

cNativeDialogButton::~cNativeDialogButton()
{
    if (auto model = mButton.lock())
        model->titleChanged.removeConnection(this, &cNativeDialogButton::titleChanged);
}

std::unique_ptr<cNativeView> cNativeDialogButton::createView()
{
    auto model = mButton.lock();
    auto control =
        std::make_unique<Button>(Button::Kind::kPush, model ? model->getTitle().toStdString() : "");
    control->setOnAction(
        [this]
        {
            // The model is looked up at the time of the click, so a click after it is gone does
            // nothing.
            if (auto button = mButton.lock())
                button->click();
        });
    // At least as large as the title needs.
    platform::toolkit::sSize const natural = control->naturalSize();
    setNativeMinimumSize({int(natural.mWidth), int(natural.mHeight)});
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

void cNativeDialogButton::titleChanged(zopCore::cString const& title)
{
    if (Button* control = toolkitView<Button>(*this))
        control->setTitle(title.toStdString());
}

} // namespace zopUI
