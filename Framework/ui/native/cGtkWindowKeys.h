#pragma once

#include <memory>

typedef struct _GtkWindow GtkWindow;

namespace zopUI
{

class cWindow;

// Hands the keys that no widget of the desktop window took to the model
// window's key listeners: a key press gives a "pressed" and then a "typed"
// event (marked as a repeat while the key is held), a release a "released"
// event. A modifier key alone gives a "released" event with the old modifier
// word (unless it is 0) and a "pressed" event with the new one (unless 0),
// both with key type 0. A typed character's key type is the platform key
// map's ('"' is the Quote key). Modifier bits: 1 Alt, 2 Control, 4 Super,
// 8 Shift.
void attachWindowKeys(GtkWindow* toolkitWindow, std::weak_ptr<cWindow> window);

} // namespace zopUI
