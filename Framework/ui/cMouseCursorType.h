#pragma once

#include "core/cString.h"

#include <memory>

namespace zopUI
{

// The cursor kinds a component can ask for: 0 none, 1 to 10 built in, 11 and
// up registered at run time in the order of registration.
enum MouseCursor : int
{
    kCursorNone = 0,
    kCursorArrow = 1,
    kCursorHand = 2,
    kCursorOpenHand = 3,
    kCursorClosedHand = 4,
    kCursorArrowNorthSouth = 5,
    kCursorArrowEastWest = 6,
    kCursorHourglass = 7,
    kCursorIBeam = 8,
    kCursorCrosshair = 9,
    kCursorHidden = 10,
};

// One entry of the process-wide cursor registry: its id, its unique name and,
// for a registered cursor that stands for a built-in one, that built-in id
// (its alias; 0 otherwise). The registry holds the built-in kinds from the
// start and grows on the main thread; entries are never removed.
class cMouseCursorType
{
public:
    cMouseCursorType(int id, zopCore::cString const& name) : mId(id), mName(name) {}
    virtual ~cMouseCursorType() = default;

    int getId() const { return mId; }
    zopCore::cString getName() const { return mName; }
    int getAlias() const { return mAlias; }

    // The id of the entry with exactly that name (lowest id first); 0 for none.
    static int fromName(zopCore::cString const& name);
    // The entry of that id; empty for none.
    static std::shared_ptr<cMouseCursorType> getType(int id);
    // Registers the name with the alias and answers its id; a name already
    // registered answers its id and keeps its alias.
    static int registerCursor(zopCore::cString const& name, int alias);

private:
    int mId;
    zopCore::cString mName;
    int mAlias = 0;
};

} // namespace zopUI
