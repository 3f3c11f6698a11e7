#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Quoravex
{

// Which application opens the links of a URL scheme, and the registration of this
// application as their opener: a desktop entry installed for the user and the
// default handler set through xdg-mime, each program started from an argument
// vector (no shell).
class cURLSchemeHandler
{
public:
    // The desktop entry (and application id) of this application.
    static constexpr char kDesktopEntry[] = "org.quoravex.Quoravex.desktop";

    virtual ~cURLSchemeHandler() = default;

    // The desktop entry that opens the scheme's links now; empty when none does.
    virtual std::string getDefaultHandler(std::string const& scheme);
    bool isDefaultHandler(std::string const& scheme) { return getDefaultHandler(scheme) == kDesktopEntry; }
    // The application id of a desktop entry (its name without ".desktop").
    static std::string getApplicationId(std::string const& desktopEntry);
    // Makes the desktop entry the scheme's default handler; false when that failed.
    // An installed program's entry is used as it stands; otherwise (a build tree)
    // the entry is first written for the user, unless no entry can start the
    // program where it lies: then nothing is written or changed.
    virtual bool setDefaultHandler(std::string const& scheme, std::string const& description);
    // Why the program's links cannot be opened from where it lies, in a sentence
    // that names its path; empty when they can (its installed entry is the
    // desktop's, or an entry written for it can start it).
    virtual std::string whyLinksCannotBeOpenedHere();
    // Why no desktop entry can start the program at the path, in a sentence that
    // names the path; empty when one can. The openers that read entries through
    // GLib look the program up before they read the format's "%%" as "%", so they
    // find none at a path that holds a "%" (and xdg-open runs none either); and an
    // entry holds UTF-8 text only.
    static std::string whyNoEntryCanStart(std::string const& executable);

    // The text of the desktop entry that starts the executable for the scheme. Its
    // Exec line names the executable bare unless the path holds a character that
    // the format reserves, so that openers that do not undo quotes run it too.
    static std::string desktopEntryText(std::string const& executable, std::string const& scheme,
                                        std::string const& description);

protected:
    // The program that the entry starts: this process's executable.
    virtual std::string programPath();
    // Runs xdg-mime with the arguments and returns its output; none when it could
    // not be run.
    virtual std::optional<std::string> runXdgMime(std::vector<std::string> const& arguments);
};

} // namespace Quoravex
