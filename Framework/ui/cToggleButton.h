#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color3.h"
#include "ui/cButton.h"

#include <memory>
#include <vector>

namespace zopUI
{

class cToggleButtonGroup;

// A two-state button with a veto-able selection. The click mode says what a
// click may do: bit 1 select an unselected button, bit 2 deselect a selected
// one; 0 never changes the selection. A plain toggle button shows as a push
// button.
class cToggleButton : public virtual cButton
{
public:
    static constexpr int kClickSelects = 1;
    static constexpr int kClickDeselects = 2;

    cToggleButton(zopCore::cString const& text, bool selected);
    ~cToggleButton() override;

    zopCore::EventBase<bool> toggleStateChanged;
    zopCore::EventBase<bool&> toggleStateWillChange;
    zopCore::EventBase<int> behaviorChanged;

    bool toggleState() const { return mSelected; }
    // Listeners of the will-change event may alter or veto the change.
    void setToggleState(bool selected);
    int behavior() const { return mBehavior; }
    void setBehavior(int behavior);
    // A user click: the selection changes as the click mode allows (always
    // with force); the action event fires unless the change was vetoed.
    void toggle(bool force);

    std::shared_ptr<cToggleButtonGroup> group() const { return mGroup; }
    // Leaves the old group and joins the new one.
    void setGroup(std::shared_ptr<cToggleButtonGroup> group);

private:
    bool mSelected;
    int mBehavior = kClickSelects | kClickDeselects;
    std::shared_ptr<cToggleButtonGroup> mGroup;
};

// Keeps at most one of its members selected: selecting a member (by click or
// from code) deselects the others. Members are held weakly; a member holds its
// group through its group field. The group never selects a member by itself.
class cToggleButtonGroup
{
public:
    cToggleButtonGroup() = default;
    // Removes its listeners from the members still alive.
    virtual ~cToggleButtonGroup();
    cToggleButtonGroup(cToggleButtonGroup const&) = delete;
    cToggleButtonGroup& operator=(cToggleButtonGroup const&) = delete;

    // Sets the click mode to select-only and listens to the selection. Throws
    // "Duplicate identifier not allowed", changing nothing, for a member.
    void addToggleButton(std::shared_ptr<cToggleButton> const& button);
    void removeToggleButton(std::shared_ptr<cToggleButton> const& button);
    // Deselects every member in order (each change may be vetoed).
    void untoggleAll();

    std::vector<std::shared_ptr<cToggleButton>> members();

private:
    void eraseExpired();
    void memberSelected(cToggleButton const& selected);

    std::vector<std::weak_ptr<cToggleButton>> mMembers;
};

class cCheckBox : public cToggleButton
{
public:
    cCheckBox(zopCore::cString const& text, bool selected);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
};

class cRadioButton : public cToggleButton
{
public:
    cRadioButton(zopCore::cString const& text, bool selected);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
};

// A round colour swatch that toggles; a named image replaces the colour.
class cCircularColorButton : public cToggleButton
{
public:
    explicit cCircularColorButton(zopMath::Color3<float> const& color);

    zopCore::EventBase<zopMath::Color3<float> const&> buttonColorChanged;
    zopCore::EventBase<zopCore::cString const&> colorImageNameChanged;

    zopMath::Color3<float> buttonColor() const { return mColor; }
    // Stores and fires even when unchanged.
    void setButtonColor(zopMath::Color3<float> const& color);
    zopCore::cString colorImageName() const { return mImageName; }
    // Stores and fires even when unchanged.
    void setColorImageName(zopCore::cString const& name);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    zopMath::Color3<float> mColor;
    zopCore::cString mImageName;
};

} // namespace zopUI
