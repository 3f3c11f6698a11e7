/*
 * Stands in for the application's menus by building one item per identifier up front and handing
 * out that same shared item on each lookup, so a test can fire the events a handler connected to.
 */
#pragma once

// The application's menu items that a handler looks up, by identifier.

#include "app/base/cMenuItemDirectory.h"
#include "ui/cMenuItem.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class cFakeMenus : public Quoravex::cMenuItemDirectory
{
public:
    explicit cFakeMenus(std::vector<std::pair<std::string, zopUI::MenuItemType>> const& items)
    {
        // A repeated identifier replaces the earlier item.
        for (auto const& [identifier, type] : items)
            mItems[identifier] = std::make_shared<zopUI::cMenuItem>(zopCore::cString(identifier), type);
    }
    std::shared_ptr<zopUI::cMenuItem> findMenuItem(zopCore::cString const& identifier) const override
    {
        // An unknown identifier gives null.
        auto const found = mItems.find(identifier.toStdString());
        return found == mItems.end() ? nullptr : found->second;
    }

private:
    std::map<std::string, std::shared_ptr<zopUI::cMenuItem>> mItems;
};
