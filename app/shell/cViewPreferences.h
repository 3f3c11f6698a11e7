#pragma once

#include "core/cScopedConnection.h"

#include <memory>

namespace zopGraphics
{
class cFont;
}

namespace zopUtilities
{
class cPreferencesJSON;
}

namespace Quoravex
{

// The settings the View menu makes, kept in the user's preferences so that they
// survive a restart: the background colour ("backgroundColor", red, green and
// blue from 0 to 1), the size of the label font ("labelFontSize"), "Show Labels"
// ("showLabels") and "Show Cross Section Numbers" ("showCrossSectionNumbers").
//
// restore sets the properties from what the store holds (a value that is
// missing or not of its kind leaves its property as it is); follow then stores
// every later change, so a value the command line gives for one start only is
// not kept. The store saves its file itself (atomically).
class cViewPreferences
{
public:
    explicit cViewPreferences(std::shared_ptr<zopUtilities::cPreferencesJSON> store);
    ~cViewPreferences();
    cViewPreferences(cViewPreferences const&) = delete;
    cViewPreferences& operator=(cViewPreferences const&) = delete;

    void restore() const;
    // Stores each change of the properties from now on; a label font published
    // later first takes the kept size.
    void follow();

private:
    void followFont(std::shared_ptr<zopGraphics::cFont> const& font);
    void restoreFontSize(zopGraphics::cFont& font) const;

    std::shared_ptr<zopUtilities::cPreferencesJSON> mStore;
    std::shared_ptr<zopGraphics::cFont> mFont; // the label font whose size is followed
    bool mFollowing = false;
    zopCore::cScopedConnection mFontConnection; // on the font's size; last: it goes first
};

} // namespace Quoravex
