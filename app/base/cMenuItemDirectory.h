#pragma once

#include "core/cString.h"

#include <memory>

namespace zopUI
{
class cMenuItem;
}

namespace Quoravex
{

// Finds the application's menu items by their identifier texts (the titles users
// read are localised; the identifiers stay). Empty for an item the menus lack.
class cMenuItemDirectory
{
public:
    virtual ~cMenuItemDirectory() = default;
    virtual std::shared_ptr<zopUI::cMenuItem> findMenuItem(zopCore::cString const& identifier) const = 0;
};

} // namespace Quoravex
