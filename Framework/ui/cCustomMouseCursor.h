#pragma once

#include "core/cString.h"
#include "math/Point2.h"

#include <memory>

namespace zopUI
{

// A cursor drawn from a picture: the picture's file and the click point in it
// (from the top-left corner). Peers look a cursor kind up here before they
// fall back to the desktop's cursors.
class cCustomMouseCursor
{
public:
    cCustomMouseCursor(zopCore::cString path, zopMath::Point2<int> hotSpot)
        : mPath(std::move(path)), mHotSpot(hotSpot)
    {
    }
    virtual ~cCustomMouseCursor() = default;

    zopCore::cString getPath() const { return mPath; }
    zopMath::Point2<int> getHotSpot() const { return mHotSpot; }

    // Registers the cursor kind with the resource picture of that name (the
    // name as given, else with ".png"); the first registration of a kind
    // wins, and a picture that is not found registers nothing.
    static void addCustomMouseCursor(int kind, zopCore::cString const& imageName,
                                     zopMath::Point2<int> hotSpot);
    static void removeCustomMouseCursor(int kind);
    // The cursor registered for the kind; empty for none.
    static std::shared_ptr<cCustomMouseCursor> find(int kind);

private:
    zopCore::cString mPath;
    zopMath::Point2<int> mHotSpot;
};

} // namespace zopUI
