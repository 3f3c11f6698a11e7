#pragma once

#include "ui/NativeMenuRules.h"
#include "ui/cKeyType.h"
#include "ui/cNativeMenuComponent.h"

#include <memory>

namespace platform::toolkit
{
class Menu;
class MenuItem;
} // namespace platform::toolkit

namespace zopUI
{

class cMenuItem;

// The peer of a menu item: it owns one platform item, built the first time
// the item becomes displayable and kept from then on. While the item is
// displayable the platform item sits in its parent's platform menu at the
// item's index, with an action that chooses the item (or, in an Edit menu,
// the standard edit action sent to the focused widget) and a validator that
// asks the item's update listeners just before it shows.
class cNativeMenuItem : public cNativeMenuComponent
{
public:
    explicit cNativeMenuItem(std::shared_ptr<cMenuItem> const& item);
    ~cNativeMenuItem() override;

    void* getNativeMenuItem() const override { return mPlatformItem.get(); }
    void displayableChanged(bool displayable) override;
    // The user chose the item.
    void onClick();

protected:
    void titleChanged() override;

private:
    std::shared_ptr<cMenuItem> item() const;
    void toggledChanged(bool checked);
    void keyChanged(KeyType key);
    void shiftChanged(bool shift);
    void build(cMenuItem& item);
    void applyKeyEquivalent(cMenuItem const& item);
    void chooseAction(cMenuItem const& item);
    void insert(cMenuItem const& item);
    void takeOut();
    // Shows the item's pictures: for check and radio items with a checked
    // picture, that one while checked and the other while clear.
    void updateMenuImage();

    std::shared_ptr<platform::toolkit::MenuItem> mPlatformItem;
};

// The platform menu that holds a container's children; null when none.
platform::toolkit::Menu* platformMenuOf(cMenuComponent const& container);
// The GTK widget action a standard edit action sends to the focus; null for none.
char const* focusActionOf(EditAction action);

} // namespace zopUI
