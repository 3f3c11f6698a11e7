#pragma once

#include <string>

namespace platform::foundation
{

// The running executable's path, from /proc/self/exe.
std::string executablePath();

// The folder holding the executable, ending in "/".
std::string executableFolder();

// The application's read-only resources, ending in "/": the folder named by the
// environment variable QRX_RESOURCES_DIR when set (tests and development runs),
// else <executable folder>/../share/quoravex/ when it exists (installed layout),
// else <executable folder>/resources/ (build tree).
std::string resourcesFolder();

// The user's folder of the application, ending in "/":
// $XDG_DATA_HOME/<company>/<application>/ ($XDG_DATA_HOME defaults to
// ~/.local/share). It holds the user preferences file and, beside it, the
// application's data. The folder is not created here.
std::string userApplicationFolder(std::string const& company, std::string const& application);

} // namespace platform::foundation
