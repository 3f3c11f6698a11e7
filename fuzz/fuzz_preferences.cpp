// The preferences files from the user's folder: a "preferences-v6.json" (first
// byte even) is opened, changed, saved and opened again, which must give the
// values saved; a version-5 XML file (first byte odd) is carried into a store,
// whose file must open again with the same values.

#include "app/shell/PreferencesMigration.h"
#include "core/cExceptionBase.h"
#include "utilities/cPreferencesJSON.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

struct sFolder
{
    sFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fuzz_preferences.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        mPath = pattern;
    }
    ~sFolder() { fs::remove_all(mPath); }
    fs::path mPath;
};

void write(fs::path const& path, unsigned char const* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(data), std::streamsize(size));
}

// A store saved and opened again holds what it held.
void checkReopens(zopUtilities::cPreferencesJSON& store, fs::path const& file)
{
    store.flush();
    zopUtilities::cPreferencesJSON again{zopIO::cFile(file.string())};
    if (json11::Json(again.getValues()) != json11::Json(store.getValues()))
    {
        std::fprintf(stderr, "saved %s\n---- opened again %s\n",
                     json11::Json(store.getValues()).dump().c_str(),
                     json11::Json(again.getValues()).dump().c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    static sFolder const folder;
    if (size == 0)
        return 0;
    fs::remove_all(folder.mPath);
    fs::create_directories(folder.mPath);
    fs::path const file = folder.mPath / "preferences-v6.json";
    try
    {
        if (data[0] % 2 == 0)
        {
            write(file, data + 1, size - 1);
            zopUtilities::cPreferencesJSON store{zopIO::cFile(file.string())};
            store.setPreference("fuzz", "value");
            checkReopens(store, file);
        }
        else
        {
            fs::path const old = folder.mPath / Quoravex::kVersion5PreferencesFile;
            write(old, data + 1, size - 1);
            auto store = std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(file.string()));
            Quoravex::migrateVersion5Preferences(zopIO::cFile(old.string()), store);
            checkReopens(*store, file);
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
