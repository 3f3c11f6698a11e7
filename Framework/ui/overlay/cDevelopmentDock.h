#pragma once

#include "core/cString.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"
#include "ui/overlay/cOverlayControlSlider.h"

#include <boost/any.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zopUI
{

class cOverlayControl;
class cOverlayControlDock;
class cOverlayControlDropDown;
class cOverlayController;

// The slider of a developer dock, with the converter between its own range
// 0..1 and its owner's units: (value, toOutside) maps a slider value out when
// toOutside is set, an owner value in otherwise.
class cDevDockSlider : public cOverlayControlSlider
{
public:
    using ValueConverter = std::function<float(float, bool)>;

    explicit cDevDockSlider(ValueConverter converter) : mValueConverter(std::move(converter)) {}
    cDevDockSlider(ValueConverter converter, Rect const& bounds)
        : cOverlayControlSlider(bounds), mValueConverter(std::move(converter))
    {
    }

    ValueConverter getValueConverter() const { return mValueConverter; }

private:
    ValueConverter mValueConverter;
};

// Tool panels for developers built from overlay docks: sub-docks reached through
// buttons of a parent dock, filled top to bottom with buttons, drop-downs,
// sliders, labels, separators and rotation panels. Every item gets an id from
// one process-wide counter (the first is 1; 0 means nothing was added; -1 names
// the root dock as parent), by which the owner sets, reads and resets values:
// an unsigned long index for a drop-down, a float for a slider.
class cDevelopmentDock
{
public:
    static constexpr unsigned kRootId = ~0u;

    using ClickFunction = std::function<void()>;
    using SelectFunction = std::function<void(unsigned long, zopCore::cString)>;
    using ChangeFunction = std::function<void(float, bool)>;
    using RotationFunction = std::function<void(zopMath::QuaternionT<float>, bool)>;

    cDevelopmentDock(std::shared_ptr<cOverlayControlDock> const& rootDock,
                     std::shared_ptr<cOverlayController> const& controller);
    virtual ~cDevelopmentDock();
    cDevelopmentDock(cDevelopmentDock const&) = delete;
    cDevelopmentDock& operator=(cDevelopmentDock const&) = delete;

    unsigned addSubDock(unsigned parentId, zopCore::cString const& title, zopCore::cString const& imageName);
    unsigned addSubDock(zopCore::cString const& title, zopCore::cString const& imageName)
    {
        return addSubDock(kRootId, title, imageName);
    }
    // Places the control below the dock's lowest item; 0 without such a dock or control.
    unsigned addControl(unsigned parentId, std::shared_ptr<cOverlayControl> const& control,
                        boost::any const& defaultValue, int x, int gap, int width, int height);
    unsigned addButton(unsigned parentId, zopCore::cString const& title, ClickFunction onClick);
    unsigned addDropDown(unsigned parentId, std::vector<zopCore::cString> const& items,
                         zopCore::cString const& title, SelectFunction onSelect);
    // With showValue the title is a printf format of the converted value ("Scale: %.1f").
    unsigned addSlider(unsigned parentId, zopCore::cString const& title, float value, ChangeFunction onChange,
                       bool showValue, cDevDockSlider::ValueConverter converter);
    // An axis drop-down and an angle slider (0-360); reports only changes whose
    // tracking flag differs from reportWhenTracking.
    void addRotationPanel(unsigned parentId, float angle, zopMath::Vector3<float> const& axis,
                          bool reportWhenTracking, RotationFunction onChange);
    void addLabel(unsigned parentId, zopCore::cString const& text);
    void addSeparator(unsigned parentId);

    // Throws boost::bad_any_cast for a value of another type than the item takes.
    void setValue(unsigned id, boost::any const& value);
    float getValue(unsigned id) const;
    bool isTracking(unsigned id) const;
    void setDefaultValue(unsigned id, boost::any const& value) { mDefaults[id] = value; }
    void resetValue(unsigned id);
    void resetValues(unsigned parentId);

    std::shared_ptr<cOverlayControlDock> findDock(unsigned id) const;
    std::shared_ptr<cOverlayControlDropDown> findDropDown(unsigned id) const;
    std::shared_ptr<cDevDockSlider> findSlider(unsigned id) const;

private:
    template <class T>
    std::shared_ptr<T> findItem(unsigned id) const;
    void setSliderValue(cDevDockSlider& slider, float value);

    std::shared_ptr<cOverlayControlDock> mRootDock;
    std::shared_ptr<cOverlayController> mOverlayController;
    std::map<unsigned, std::shared_ptr<cOverlayControl>> mItems;
    std::multimap<unsigned, unsigned> mChildren;
    std::map<unsigned, boost::any> mDefaults;
};

} // namespace zopUI
