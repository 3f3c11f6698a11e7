/*
 * Builds panels of controls inside overlay docks and keeps them reachable by number. The methods
 * that add a control connect the owner's callback to its event, with this object as the
 * connection's key, and end in addControl, which stacks the control in the parent dock's content
 * container and files it under a fresh id. Later calls find it again through findItem and act on
 * the type they get. A sub-dock has to be added before its id can serve as a parent.
 */
#include "ui/overlay/cDevelopmentDock.h"

#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlDockContainers.h"
#include "ui/overlay/cOverlayControlDropDown.h"
#include "ui/overlay/cOverlayControlLabeledControl.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/cOverlayController.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include "graphics/cTextRegion.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{

namespace
{

// One counter for every developer dock of the process.
unsigned gLastId = 0;

unsigned nextId()
{
    return ++gLastId;
}

constexpr int kItemMargin = 10;
constexpr float kDegreesToRadians = 0.017453292f;

// Makes the quaternion (axis * sin(h), cos(h)), where h is half the angle in radians. For index 0
// and 90 degrees h is about 0.785, which gives roughly (0.707, 0, 0, 0.707). The index follows the
// X, Y, Z order of the drop-down in addRotationPanel.
zopMath::QuaternionT<float> rotationAbout(unsigned long axisIndex, float degrees)
{
    zopMath::Vector3<float> axis{};
    if (axisIndex < 3)
        axis[static_cast<int>(axisIndex)] = 1.0f;
    axis.normalize();
    float const h = degrees * kDegreesToRadians * 0.5f;
    float const s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

std::shared_ptr<cOverlayControlLabeledControl> labeled(zopCore::cString const& title,
                                                       std::shared_ptr<cOverlayControl> const& control)
{
    auto pair = std::make_shared<cOverlayControlLabeledControl>(title, control,
                                                                cOverlayControl::Rect{0, 0, 300, 30}, 0);
    pair->setControlStretched(true);
    return pair;
}

} // namespace

cDevelopmentDock::cDevelopmentDock(std::shared_ptr<cOverlayControlDock> const& rootDock,
                                   std::shared_ptr<cOverlayController> const& controller)
    : mRootDock(rootDock), mOverlayController(controller)
{
}

// The controls are shared with the docks and may outlive this object, and a callback in
// addRotationPanel captures this. Sliders, drop-downs and buttons are therefore disconnected, or a
// later event could reach a destroyed object.
cDevelopmentDock::~cDevelopmentDock()
{
    for (auto const& [id, item] : mItems)
    {
        // A labelled control is stored as its pair, but the connections were made on the control
        // inside it.
        std::shared_ptr<cOverlayControl> control = item;
        if (auto pair = std::dynamic_pointer_cast<cOverlayControlLabeledControl>(item))
            control = pair->getControl();
        if (auto slider = std::dynamic_pointer_cast<cOverlayControlSlider>(control))
        {
            slider->trackingChanged.disconnect(this);
            slider->valueChanged.disconnect(this);
        }
        else if (auto dropDown = std::dynamic_pointer_cast<cOverlayControlDropDown>(control))
            dropDown->selectionChanged.disconnect(this);
        else if (auto button = std::dynamic_pointer_cast<cOverlayControlButton>(control))
            button->clicked.disconnect(this);
    }
}

// Tries the stored item itself before looking inside a label pair, so a labelled slider is found
// by its id just like a bare one. An unknown id, or a control of another type, gives null.
template <class T>
std::shared_ptr<T> cDevelopmentDock::findItem(unsigned id) const
{
    auto found = mItems.find(id);
    if (found == mItems.end())
        return nullptr;
    if (auto item = std::dynamic_pointer_cast<T>(found->second))
        return item;
    if (auto pair = std::dynamic_pointer_cast<cOverlayControlLabeledControl>(found->second))
        return std::dynamic_pointer_cast<T>(pair->getControl());
    return nullptr;
}

std::shared_ptr<cOverlayControlDock> cDevelopmentDock::findDock(unsigned id) const
{
    return id == kRootId ? mRootDock : findItem<cOverlayControlDock>(id);
}

std::shared_ptr<cOverlayControlDropDown> cDevelopmentDock::findDropDown(unsigned id) const
{
    return findItem<cOverlayControlDropDown>(id);
}

std::shared_ptr<cDevDockSlider> cDevelopmentDock::findSlider(unsigned id) const
{
    return findItem<cDevDockSlider>(id);
}

unsigned cDevelopmentDock::addSubDock(unsigned parentId, zopCore::cString const& title,
                                      zopCore::cString const& imageName)
{
    unsigned const id = nextId();
    std::shared_ptr<cOverlayControlDock> dock = mOverlayController->addDock();
    mItems[id] = dock;
    // A parent that names no dock gives the sub-dock no button: it is made but unreachable.
    if (auto parent = findDock(parentId))
        if (auto images = cImageToggleButtonImageSet::generateThemedImageSet(imageName, false))
            parent->addSubDockButton(dock, title, images, 0, 1.0f);
    dock->setTheme(nullptr);
    // The id is returned even when no button was made, for instance because the image set was
    // null; controls can still be added to the dock.
    return id;
}

unsigned cDevelopmentDock::addControl(unsigned parentId, std::shared_ptr<cOverlayControl> const& control,
                                      boost::any const& defaultValue, int x, int gap, int width, int height)
{
    std::shared_ptr<cOverlayControlDock> const dock = findDock(parentId);
    if (!dock || !control)
        return 0;
    std::shared_ptr<cOverlayControlContainer> content;
    // The first control added to a dock creates its content container; later ones reuse it as the
    // dock's first control.
    if (dock->getOverlayControls().empty())
    {
        content = std::make_shared<cOverlayControlContainer>();
        dock->addOverlayControl(content);
    }
    else
        content = std::dynamic_pointer_cast<cOverlayControlContainer>(dock->getOverlayControls().front());
    if (!content)
        return 0; // a dock this class did not fill
    // The new control goes below the lowest bottom edge, whatever the order of the children. A
    // child at y 10 with height 20 gives a bottom of 30, so a control with gap 0 lands at y 40; in
    // an empty container it lands at y 10.
    int bottom = 0;
    for (auto const& child : content->getOverlayControls())
        bottom = std::max(bottom, child->getBounds().y + child->getBounds().height);
    control->setBounds({x + kItemMargin, bottom + gap + kItemMargin, width, height});
    content->addOverlayControl(control);
    content->sizeToFit(false);
    auto const& b = content->getBounds();
    content->setBounds({b.x, b.y, b.width + kItemMargin, b.height + kItemMargin});
    if (auto const& renderer = mOverlayController->getRenderer())
        dock->layout(*renderer);
    // Recorded last, so a refused control uses up no id and leaves no entry in the maps.
    unsigned const id = nextId();
    mItems[id] = control;
    mChildren.emplace(parentId, id);
    mDefaults[id] = defaultValue;
    return id;
}

unsigned cDevelopmentDock::addButton(unsigned parentId, zopCore::cString const& title, ClickFunction onClick)
{
    auto button = std::make_shared<cOverlayControlButton>(cOverlayControlButton::kPush, true);
    button->setText(title);
    button->setAutoSize(false);
    if (onClick)
        button->clicked.connect(this, [onClick] { onClick(); });
    return addControl(parentId, button, {}, 0, 0, 100, 20);
}

unsigned cDevelopmentDock::addDropDown(unsigned parentId, std::vector<zopCore::cString> const& items,
                                       zopCore::cString const& title, SelectFunction onSelect)
{
    auto dropDown = std::make_shared<cOverlayControlDropDown>();
    for (auto const& item : items)
        dropDown->addItem(item);
    if (onSelect)
        dropDown->selectionChanged.connect(this, [items, onSelect](unsigned long index)
                                           { onSelect(index, items[index]); });
    std::shared_ptr<cOverlayControl> control = dropDown;
    if (!title.isEmpty())
        control = labeled(title, dropDown);
    // The default only marks the drop-down as resettable: resetValue checks that it is not empty,
    // then selects index 0 without reading it.
    return addControl(parentId, control, boost::any(0), 0, 0, 300, 30);
}

unsigned cDevelopmentDock::addSlider(unsigned parentId, zopCore::cString const& title, float value,
                                     ChangeFunction onChange, bool showValue,
                                     cDevDockSlider::ValueConverter converter)
{
    auto slider = std::make_shared<cDevDockSlider>(converter);
    // The slider works in its own range, so the owner's value is converted first. With the
    // rotation panel's converter, 90 would become 90 / 360 = 0.25.
    slider->setValue(converter ? converter(value, false) : value);
    slider->setDrawsBackground(false);
    slider->setTickStyle(4);
    std::shared_ptr<cOverlayControlLabeledControl> pair;
    if (!title.isEmpty() || showValue)
        pair = labeled(title, slider);
    std::string const format = title.toStdString();
    // The slider's own events hold these functions: the pair is held weakly.
    auto const showOutside = [weakPair = std::weak_ptr(pair), showValue, format](float outside)
    {
        if (auto shown = weakPair.lock(); shown && showValue)
            shown->setLabel(zopCore::cString::format(format.c_str(), outside));
    };
    // Both slider events end here: the value is turned back into the owner's units, the label is
    // refreshed, and then the owner is told. In the rotation panel 0.25 comes out as 90 and the
    // label reads "Angle: 90.00".
    auto const change = [converter, showOutside, onChange](bool tracking, float sliderValue)
    {
        float const outside = converter ? converter(sliderValue, true) : sliderValue;
        showOutside(outside);
        if (onChange)
            onChange(outside, tracking);
    };
    // The slider's events hold these callbacks, so a shared pointer in them would keep the slider
    // alive for good. The raw pointer is valid whenever the slider itself fires them.
    cDevDockSlider* const raw = slider.get();
    slider->trackingChanged.connect(this,
                                    [change, raw](bool tracking) { change(tracking, raw->getValue()); });
    slider->valueChanged.connect(this, [change, raw](float v) { change(raw->isTracking(), v); });
    // The value was set before the events were connected, so the label is written here once,
    // without calling the owner.
    showOutside(converter ? converter(slider->getValue(), true) : slider->getValue());
    std::shared_ptr<cOverlayControl> control = slider;
    if (pair)
        control = pair;
    // The default stays in the owner's units, because resetValue converts it through
    // setSliderValue.
    return addControl(parentId, control, boost::any(value), 0, 0, 300, 30);
}

void cDevelopmentDock::addRotationPanel(unsigned parentId, float, zopMath::Vector3<float> const&,
                                        bool reportWhenTracking, RotationFunction onChange)
{
    auto axes = std::make_shared<cOverlayControlDropDown>();
    for (char const* item : {"X Axis", "Y Axis", "Z Axis"})
        axes->addItem(item);
    addControl(parentId, axes, {}, 0, 0, 300, 30);
    // The drop-down's own event holds report as well, so a strong pointer here would form a cycle.
    std::weak_ptr<cOverlayControlDropDown> weakAxes = axes;
    auto const report = [weakAxes, onChange](float degrees, bool tracking)
    {
        auto axesNow = weakAxes.lock();
        if (onChange && axesNow)
            onChange(rotationAbout(axesNow->getSelectedIndex(), degrees), tracking);
    };
    unsigned const sliderId = addSlider(
        parentId, "Angle: %.2f", 0.0f,
        [report, reportWhenTracking](float degrees, bool tracking)
        {
            if (tracking != reportWhenTracking)
                report(degrees, tracking);
        },
        true, [](float v, bool toOutside) { return toOutside ? v * 360.0f : v / 360.0f; });
    // Choosing another axis keeps the angle and reports it again about the new axis. The slider's
    // value is its 0..1 position, so it takes the factor 360 to give degrees.
    axes->selectionChanged.connect(this,
                                   [this, sliderId, report, reportWhenTracking](unsigned long)
                                   {
                                       auto slider = findSlider(sliderId);
                                       if (slider && slider->isTracking() != reportWhenTracking)
                                           report(slider->getValue() * 360.0f, slider->isTracking());
                                   });
}

void cDevelopmentDock::addLabel(unsigned parentId, zopCore::cString const& text)
{
    auto label = std::make_shared<cOverlayControlTextRegion>();
    label->getTextRegion()->setText(text);
    addControl(parentId, label, {}, 0, 0, 300, 20);
}

void cDevelopmentDock::addSeparator(unsigned parentId)
{
    auto separator = std::make_shared<cOverlayControlDockSeparator>();
    separator->setOrientation(1);
    addControl(parentId, separator, {}, 0, 0, 300, 2);
}

void cDevelopmentDock::setSliderValue(cDevDockSlider& slider, float value)
{
    auto const converter = slider.getValueConverter();
    slider.setValue(converter ? converter(value, false) : value);
}

// An id that is neither a drop-down nor a slider is ignored, and the value is then not looked at.
void cDevelopmentDock::setValue(unsigned id, boost::any const& value)
{
    if (auto dropDown = findDropDown(id))
        dropDown->setSelectedIndex(boost::any_cast<unsigned long>(value));
    else if (auto slider = findSlider(id))
        setSliderValue(*slider, boost::any_cast<float>(value));
}

float cDevelopmentDock::getValue(unsigned id) const
{
    auto slider = findSlider(id);
    return slider ? slider->getValue() : 0.0f;
}

bool cDevelopmentDock::isTracking(unsigned id) const
{
    auto slider = findSlider(id);
    return slider && slider->isTracking();
}

void cDevelopmentDock::resetValue(unsigned id)
{
    // A missing entry, as for a sub-dock, or an empty default, as for a button or a label, means
    // there is nothing to reset.
    auto found = mDefaults.find(id);
    if (found == mDefaults.end() || found->second.empty())
        return;
    if (auto dropDown = findDropDown(id))
        dropDown->setSelectedIndex(0);
    else if (auto slider = findSlider(id))
        setSliderValue(*slider, boost::any_cast<float>(found->second));
}

// Covers the controls that addControl placed directly in this parent. addSubDock makes no entry in
// mChildren, so the contents of a sub-dock need a call with its own id.
void cDevelopmentDock::resetValues(unsigned parentId)
{
    auto const [begin, end] = mChildren.equal_range(parentId);
    for (auto it = begin; it != end; ++it)
        resetValue(it->second);
}

} // namespace zopUI
