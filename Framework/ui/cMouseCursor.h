#pragma once

#include "core/cString.h"
#include "json11.hpp"
#include "math/Point2.h"

#include <vector>

namespace zopUI
{

// One cursor definition of the application's cursor file: a name the program
// uses, standing either for a desktop cursor ("cursorName") or for a picture
// ("image") with its click point ("hotPoint": [x, y] or {"x", "y"}).
class cMouseCursor
{
public:
    cMouseCursor() = default;
    cMouseCursor(zopCore::cString name, zopCore::cString image, zopCore::cString cursorName,
                 zopMath::Point2<int> hotPoint);
    explicit cMouseCursor(json11::Json const& json);

    zopCore::cString name() const { return mName; }
    zopCore::cString imageName() const { return mImage; }
    zopCore::cString cursorName() const { return mCursorName; }
    zopMath::Point2<int> hotPoint() const { return mHotPoint; }

    // Makes the name a cursor kind: an alias of the named desktop cursor when
    // that one is known, else a picture cursor when the picture and a
    // non-negative click point are given.
    void registerCursor() const;

private:
    zopCore::cString mName;
    zopCore::cString mImage;
    zopCore::cString mCursorName;
    zopMath::Point2<int> mHotPoint{-1, -1};
};

// The definitions of a JSON array (anything else defines nothing), each
// registered when asked to.
std::vector<cMouseCursor> loadCursors(json11::Json const& json, bool registerThem);

// Reads the resource "CustomCursors.json" (a missing or broken file defines
// nothing) and registers its cursors.
void loadCustomCursors();

} // namespace zopUI
