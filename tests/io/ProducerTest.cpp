/*
 * Checks how addresses are turned into streams: inside one folder, through the resource folder
 * with its localized variants, through registered factories, and for output. Producers are asked
 * for a stream and answer null when they cannot serve the address, which textOf turns into a
 * visible text. ResourceFolder redirects the resource lookup through an environment variable
 * shared by the whole process. Iterator flags and filters are covered at the end.
 */
#include "TempFolder.h"
#include "io/Resources.h"
#include "io/StreamUtilities.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cFileIterator.h"
#include "io/cNativeLocalization.h"
#include "io/cOutputStreamProducer.h"
#include "io/cResourceInputStreamProducer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <set>

using zopIO::cURI;

namespace
{

// Gives a null stream a text of its own, so a failed opening shows up as a readable mismatch
// instead of a crash.
std::string textOf(std::unique_ptr<zopIO::cInputStream> const& in)
{
    if (!in)
        return "<none>";
    auto bytes = zopIO::readAll(*in);
    return std::string(reinterpret_cast<char const*>(bytes.getData()), bytes.getSize());
}

// Points the resource folder at a test folder for the test's duration.
class ResourceFolder : public TempFolder
{
public:
    ResourceFolder()
    {
        char const* old = std::getenv("QRX_RESOURCES_DIR");
        // Copied before setenv runs, because the pointer from getenv may no longer be valid after
        // the variable changes.
        mOld = old ? old : "";
        setenv("QRX_RESOURCES_DIR", path().c_str(), 1);
    }
    // Runs before the destructor of TempFolder, so the variable stops naming the test folder
    // before that part of the object is gone.
    ~ResourceFolder() { setenv("QRX_RESOURCES_DIR", mOld.c_str(), 1); }

private:
    std::string mOld;
};

} // namespace

// The producer is rooted at set, while secret lies beside it and really exists. A null for secret
// therefore comes from the boundary and not from a missing file.
TEST(cFileInputStreamProducer, OpensNamesInsideItsFolderOnly)
{
    TempFolder outside;
    outside.write("secret", "no");
    outside.write("set/a b.txt", "inside");
    auto producer = zopIO::cFileInputStreamProducer::create(zopIO::cPath(outside.path("set")));
    EXPECT_EQ(textOf(producer->open(cURI("a%20b.txt"))), "inside");
    // A complete file address is accepted as long as it leads into the folder; the loop below
    // tries paths that lead out.
    EXPECT_EQ(textOf(producer->open(cURI(("file://" + outside.path("set/a%20b.txt")).c_str()))), "inside");
    EXPECT_FALSE(producer->canOpen(cURI("missing")));
    EXPECT_EQ(producer->open(cURI("missing")), nullptr);
    // The second name hides "../" behind percent escapes, so the boundary must be checked on the
    // decoded path. The third starts with a folder that does not exist and climbs out from there.
    for (std::string name :
         {std::string("../secret"), std::string("%2e%2e%2fsecret"), std::string("a/../../secret"),
          outside.path("secret"), std::string("/etc/passwd")})
        EXPECT_EQ(producer->open(cURI(name.c_str())), nullptr) << name;
    // Links inside the folder are followed only while they stay inside it.
    std::filesystem::create_symlink(outside.path("secret"), outside.path("set/out"));
    std::filesystem::create_symlink(outside.path("set/a b.txt"), outside.path("set/in"));
    EXPECT_EQ(producer->open(cURI("out")), nullptr);
    EXPECT_EQ(textOf(producer->open(cURI("in"))), "inside");
}

TEST(cInputStreamProducer, OpensFileAndResourceAddresses)
{
    ResourceFolder resources;
    resources.write("strings/x.json", "{}");
    resources.write("localized/de/help.txt", "Hilfe");
    resources.write("help.txt", "help");
    TempFolder files;
    files.write("f.txt", "file");

    std::shared_ptr<zopIO::cInputStreamProducer> producer;
    ASSERT_TRUE(zopIO::cInputStreamProducer::openURI(cURI("resource:///strings/x.json"), producer));
    EXPECT_TRUE(producer->canOpen(cURI("resource:///strings/x.json")));
    EXPECT_FALSE(producer->canOpen(cURI("resource:///strings/none.json")));
    EXPECT_EQ(textOf(zopIO::cInputStreamProducer::openURI(cURI("resource:///strings/x.json"))), "{}");
    // Climbing above the resource folder gives no stream, just like a missing resource.
    EXPECT_EQ(textOf(zopIO::cInputStreamProducer::openURI(cURI("resource:///../f.txt"))), "<none>");
    EXPECT_EQ(textOf(zopIO::cInputStreamProducer::openURI(cURI(("file://" + files.path("f.txt")).c_str()))),
              "file");
    // An address with no path and one with an unknown scheme are both answered with false, not
    // with an exception.
    EXPECT_FALSE(zopIO::cInputStreamProducer::openURI(cURI("file:"), producer));
    EXPECT_FALSE(zopIO::cInputStreamProducer::openURI(cURI("gopher://x/y"), producer));
    // The new producer takes names relative to strings/, so plain x.json is enough. A folder
    // outside the resources yields no producer.
    auto strings = zopIO::cResourceInputStreamProducer::create()->makeProducer(cURI("strings/"));
    ASSERT_TRUE(strings);
    EXPECT_EQ(textOf(strings->open(cURI("x.json"))), "{}");
    EXPECT_EQ(zopIO::cResourceInputStreamProducer::create()->makeProducer(cURI("../")), nullptr);

    EXPECT_EQ(textOf(zopIO::openResourceInputStream("help.txt")), "help");
    // For de the file under localized/de is preferred to the general one; fr has none and falls
    // back to help.txt.
    EXPECT_EQ(textOf(zopIO::openResourceInputStream("help.txt", zopCore::cLocale("de"))), "Hilfe");
    EXPECT_EQ(textOf(zopIO::openResourceInputStream("help.txt", zopCore::cLocale("fr"))), "help");
    EXPECT_EQ(textOf(zopIO::cNativeLocalization::getLocalizedInputStream("help.txt", zopCore::cLocale("de"))),
              "Hilfe");
    EXPECT_EQ(zopIO::openResourceInputStream("none.txt"), nullptr);
    EXPECT_FALSE(zopIO::findResourcePath("../f.txt"));
    EXPECT_EQ(zopIO::cFile::findResource("help.txt").getPath().getPath().text(), resources.path("help.txt"));
    EXPECT_TRUE(zopIO::cFile::findResource("nothing").getPath().isEmpty());
}

// Serves "<anything>.box/<name>" addresses, as an archive reader would.
class BoxProducer : public zopIO::cInputStreamProducer
{
public:
    // Looks only at the text of the path: "/no/such.box/inner.txt" matches through ".box/",
    // whether or not such a file exists.
    bool canOpen(cURI const& uri) override { return uri.getPath().text().find(".box/") != std::string::npos; }
    std::unique_ptr<zopIO::cInputStream> open(cURI const& uri) override
    {
        // The bytes are created once and shared by the streams, each of which is a new object. The
        // count of 5 leaves out the literal's closing NUL.
        static auto const bytes =
            std::make_shared<zopIO::ByteBuffer>(reinterpret_cast<unsigned char const*>("boxed"), 5);
        return canOpen(uri) ? std::make_unique<zopIO::cBufferInputStream>(bytes) : nullptr;
    }
    std::shared_ptr<cInputStreamProducer> makeProducer(cURI const&) override { return nullptr; }
};

TEST(cInputStreamProducer, RegisteredFactoriesServeWhatTheBuiltInOnesCannot)
{
    TempFolder folder;
    folder.write("plain.txt", "plain");
    // The test does not take this registration back. BoxProducer refuses paths without ".box/",
    // which limits what it can answer for.
    zopIO::cInputStreamProducer::registerFactory("file",
                                                 [](cURI const&) { return std::make_shared<BoxProducer>(); });
    // There is no such file on disk, so the content can come only from the registered factory.
    EXPECT_EQ(textOf(zopIO::cInputStreamProducer::openURI(cURI("file:///no/such.box/inner.txt"))), "boxed");
    // An ordinary file must still give its own content although a factory for the same scheme is
    // registered.
    EXPECT_EQ(
        textOf(zopIO::cInputStreamProducer::openURI(cURI(("file://" + folder.path("plain.txt")).c_str()))),
        "plain");
    std::shared_ptr<zopIO::cInputStreamProducer> producer;
    // True here means only that a producer was found for the address; whether the file exists is
    // for canOpen to tell.
    EXPECT_TRUE(zopIO::cInputStreamProducer::openURI(cURI("file:///none"), producer));
    EXPECT_FALSE(producer->canOpen(cURI("file:///none")));
}

TEST(cOutputStreamProducer, WritesFileAddressesWhole)
{
    TempFolder folder;
    std::shared_ptr<zopIO::cOutputStreamProducer> producer;
    EXPECT_FALSE(zopIO::cOutputStreamProducer::forURI(cURI("http://h/x"), producer));
    // The folder out does not exist yet and has to be created by the opening.
    cURI target(("file://" + folder.path("out/a.txt")).c_str());
    ASSERT_TRUE(zopIO::cOutputStreamProducer::forURI(target, producer));
    auto out = producer->open(target);
    ASSERT_TRUE(out);
    out->write("data", 4);
    // The content is checked only after the close, which completes the file.
    out->close();
    EXPECT_EQ(folder.read("out/a.txt"), "data");
    folder.write("file", "");
    // The producer reports a failed opening as null, whereas the file output stream itself throws.
    EXPECT_EQ(producer->open(cURI(("file://" + folder.path("file/below")).c_str())), nullptr);
}

TEST(cFileIterator, FlagsAndFilter)
{
    TempFolder folder;
    folder.write("a.json", "");
    folder.write("sub/b.json", "");
    folder.write("sub/c.txt", "");
    // Collects into a set because folders are listed in no fixed order; a path delivered twice
    // would not be noticed.
    auto listed = [&](zopIO::cFile::Filter const& filter, int flags)
    {
        std::set<std::string> out;
        zopIO::cFileIterator it(zopIO::cFile(folder.path().c_str()), filter, flags);
        while (it.hasNext())
            out.insert(it.next().getPath().text());
        return out;
    };
    auto json = [](zopIO::cFile const& f)
    { return f.getPath().getPath().getFilename().getExtension() == "json"; };
    // The four calls show the flags by their effect. With 1, files below sub appear; with 2, the
    // folder itself is listed, with a closing slash. With 4 the paths are relative to the start
    // folder, and without it they are complete. An empty filter lets everything through.
    EXPECT_EQ(listed(json, 1 | 4), (std::set<std::string>{"a.json", "sub/b.json"}));
    EXPECT_EQ(listed({}, 2 | 4), (std::set<std::string>{"a.json", "sub/"}));
    EXPECT_EQ(listed(json, 1), (std::set<std::string>{folder.path("a.json"), folder.path("sub/b.json")}));
    EXPECT_EQ(listed({}, 0), (std::set<std::string>{folder.path("a.json")}));
    // Given a file, the iterator lists the file's folder.
    zopIO::cFileIterator ofFile(zopIO::cFile(folder.path("sub/c.txt").c_str()), json, 4);
    // Asserted before indexing, since element 0 of an empty vector is undefined. Of the two files
    // in sub, the filter drops c.txt, the very file the iterator was given.
    ASSERT_EQ(ofFile.getPaths().size(), 1u);
    EXPECT_EQ(ofFile.getPaths()[0].getPath().text(), "b.json");
}
