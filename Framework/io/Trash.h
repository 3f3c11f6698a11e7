#pragma once

#include <string>

namespace zopIO
{

// Moves a file or folder into the user's trash (the freedesktop.org layout under
// $XDG_DATA_HOME/Trash: the object in "files", its origin and date in a
// ".trashinfo" file of "info"). False when it cannot be moved there, for
// instance from another file system.
bool moveToTrash(std::string const& path);

} // namespace zopIO
