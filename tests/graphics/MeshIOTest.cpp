/*
 * Checks where a mesh reader looks for files that a model refers to, and which names it refuses.
 * The sources are a file map, a stream producer and the model's folder; each test sets up a reader
 * with some of them and compares the content, the null result or the error. Each source holds
 * different text, so the content read tells which one answered.
 */
#include "graphics/cMeshIO.h"
#include "io/StreamUtilities.h"
#include "io/cBufferInputStream.h"
#include "io/cURI.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using zopGraphics::cMeshIO;

namespace
{

// Serves one name with fixed bytes.
class cOneNameProducer : public zopIO::cInputStreamProducer
{
public:
    bool canOpen(zopIO::cURI const& uri) override { return uri.toString() == "known.mtl"; }
    std::unique_ptr<zopIO::cInputStream> open(zopIO::cURI const& uri) override
    {
        // Repeats the check, so that an unknown name gives null even if canOpen was not asked
        // first.
        if (!canOpen(uri))
            return nullptr;
        // 8 is the length of the word without its terminating zero.
        auto bytes =
            std::make_shared<zopIO::ByteBuffer>(reinterpret_cast<unsigned char const*>("producer"), 8);
        return std::make_unique<zopIO::cBufferInputStream>(bytes);
    }
    std::shared_ptr<cInputStreamProducer> makeProducer(zopIO::cURI const&) override { return nullptr; }
};

std::string readText(zopIO::cInputStream& stream)
{
    zopIO::ByteBuffer const bytes = zopIO::readAll(stream);
    return std::string(reinterpret_cast<char const*>(bytes.getData()), static_cast<size_t>(bytes.getSize()));
}

std::shared_ptr<zopIO::cInputStream> emptyStream()
{
    return std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer>());
}

} // namespace

TEST(MeshIO, RelatedFilesComeFromMapProducerOrFolder)
{
    TempFolder folder;
    folder.write("model.obj", "o");
    folder.write("mapped.mtl", "mapped");
    folder.write("sub/near.mtl", "near");

    cMeshIO fromProducer(zopIO::cPath(folder.path("model.obj")), emptyStream(),
                         std::make_shared<cOneNameProducer>(), nullptr);
    // The producer knows this name too, so reading the mapped content proves that the map comes
    // first.
    fromProducer.setFileMap({{"known.mtl", zopIO::cUNCPath(folder.path("mapped.mtl"))}});
    EXPECT_EQ(readText(*fromProducer.openRelatedFile("known.mtl")), "mapped");
    fromProducer.setFileMap({});
    EXPECT_EQ(readText(*fromProducer.openRelatedFile("known.mtl")), "producer");
    // The producer cannot open it: the folder is not tried.
    EXPECT_EQ(fromProducer.openRelatedFile("sub/near.mtl"), nullptr);

    // With neither stream nor producer given, names are resolved against the folder of the model's
    // path.
    cMeshIO fromFolder(zopIO::cPath(folder.path("model.obj")), nullptr, nullptr, nullptr);
    EXPECT_EQ(readText(*fromFolder.openRelatedFile("sub/near.mtl")), "near");

    // A stream without a producer leaves nowhere to look, which gives null and not an exception.
    cMeshIO nowhere(zopIO::cPath("model.obj"), emptyStream(), nullptr, nullptr);
    EXPECT_EQ(nowhere.openRelatedFile("near.mtl"), nullptr);
}

TEST(MeshIO, NamesMayNotLeaveTheFolder)
{
    TempFolder folder;
    folder.write("inner/model.obj", "o");
    // The file exists, so a refusal cannot come from it being absent.
    folder.write("secret.txt", "secret");
    cMeshIO reader(zopIO::cPath(folder.path("inner/model.obj")), nullptr, nullptr, nullptr);
    // Covers a step up, an absolute path, and a path that goes down one level and then up two,
    // ending outside the folder.
    for (std::string const name : {"../secret.txt", "/etc/passwd", "a/../../secret.txt"})
        EXPECT_EQ(messageOf([&] { reader.openRelatedFile(zopCore::cString(name)); }),
                  "The file name '" + name + "' leaves the model's folder.");
    cMeshIO withProducer(zopIO::cPath("model.obj"), emptyStream(), std::make_shared<cOneNameProducer>(),
                         nullptr);
    // An unknown name gives null with this producer, so the exception shows that the name is
    // checked even when the folder is not used.
    EXPECT_THROW(withProducer.openRelatedFile("../known.mtl"), zopCore::cExceptionBase);
}
