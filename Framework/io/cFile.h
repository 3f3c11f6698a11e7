#pragma once

#include "core/cString.h"
#include "io/cUNCPath.h"
#include "io/cURI.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zopIO
{

// A file or folder of the file system. Keeps its path as given and the absolute
// form (a relative path is taken below the process's working directory, see
// `cSystemLocation`). A path with a host names nothing on Linux: such a file
// does not exist and every operation on it fails.
//
// `isFile` is true whenever the path is not an existing folder, so also for a
// missing path: callers that need a real file test `exists` as well.
class cFile
{
public:
    using Filter = std::function<bool(cFile const&)>;

    cFile() = default;
    cFile(cUNCPath path);
    cFile(zopCore::cString const& path) : cFile(cUNCPath(path)) {}
    cFile(char const* path) : cFile(cUNCPath(path)) {}

    cUNCPath const& getPath() const { return mPath; }
    cUNCPath const& getAbsolutePath() const { return mAbsolute; }
    // The absolute path for system calls; empty when the path has a host.
    std::string const& localPath() const { return mLocal; }

    bool exists() const;
    bool isFile() const;
    bool isDirectory() const;
    bool isReadable() const;
    bool isHidden() const;
    // Bytes; 0 when the attributes cannot be read.
    int64_t getSize() const;
    // "file://" and the absolute path.
    cURI toURI() const;

    bool operator==(cFile const& other) const { return mAbsolute == other.mAbsolute; }
    bool operator!=(cFile const& other) const { return !(*this == other); }

    // Copies an existing file; a target folder receives it under its own name.
    // False when the target exists or the copy fails.
    bool copyTo(cFile const& target) const;
    // Renames within the folder; false when the source is missing, the target
    // exists or the name is not a plain name. On success this object takes the
    // new path.
    bool rename(zopCore::cString const& newName);
    // Moves the file or folder to another path; false when the source is missing
    // or the target exists.
    bool moveTo(cFile const& target);
    // Deletes the file, or the folder with its contents; symbolic links are
    // removed, never followed. A missing file is ignored (true).
    bool remove() const;
    bool deleteFile() const { return remove(); }
    // Creates the folder (or a file's parent folder) with missing parents; true
    // when it is a folder afterwards, else false with errno holding the
    // system's reason.
    bool createDirectories() const;
    // Creates an empty file (an existing one is left as it is), with the flag
    // first the missing folders; true when the file exists afterwards.
    bool create(bool withFolders = false) const;
    // The entries below the folder (or below a file's folder), in the order of
    // the file system's enumeration; folders only when asked for. Sub-folders
    // that cannot be read are left out.
    std::vector<cFile> listFiles(bool walkSubfolders, bool listFolders, Filter const& filter = {}) const;

    // When the path is a folder: moves it to the trash or deletes it with its
    // contents. False when it is not a folder or the removal fails.
    static bool removeDirectory(cFile const& folder, bool toTrash);
    // Deletes only a ".DS_Store" inside, then removes the folder when it is
    // empty; a folder with other contents is never removed. True when removed.
    static bool removeIfEmptyDirectory(cFile const& folder);

    // A new, empty file of the user's private temporary folder, named after the
    // application, "_", the process id, "_", a process-wide counter and "." with
    // the extension when one is given. It is created at once (exclusively, mode 0600), so no other user
    // can take the name first. Throws when it cannot be created. The files made
    // this way are deleted when the program ends normally, and the folder with
    // them once it is empty.
    static cFile createTemporaryFile(zopCore::cString const& extension = {});
    static cFile createTempFileWithExtension(zopCore::cString const& extension)
    {
        return createTemporaryFile(extension);
    }
    static cFile makeTemporaryFile() { return createTemporaryFile(); }

    // The file of that name in the resource folder, then in the user's and the
    // machine's application folders; an empty path when none holds it.
    static cFile findResource(zopCore::cString const& name);

private:
    cUNCPath mPath;
    cUNCPath mAbsolute;
    std::string mLocal;
};

} // namespace zopIO
