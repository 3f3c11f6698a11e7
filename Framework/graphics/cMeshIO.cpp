/*
 * Opens mesh files and the files they refer to, and picks the reader by extension. The constructor
 * settles where the main stream comes from and remembers whether it was opened here. Related names
 * go through the file map first, then the confinement check, then the producer or the folder on
 * disk.
 */
#include "graphics/cMeshIO.h"

#include "core/cExceptionBase.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cObjMeshIO.h"
#include "graphics/cPlyMeshIO.h"
#include "imaging/ImageFiles.h"
#include "io/cFileInputStream.h"
#include "io/cFilename.h"
#include "io/cURI.h"

namespace zopGraphics
{
namespace
{

[[noreturn]] void refuseName(zopCore::cString const& name)
{
    throw zopCore::cExceptionBase(
        zopCore::cString::format("The file name '%s' leaves the model's folder.", name));
}

} // namespace

cMeshIO::cMeshIO(zopIO::cPath const& path, std::shared_ptr<zopIO::cInputStream> stream,
                 std::shared_ptr<zopIO::cInputStreamProducer> producer,
                 std::shared_ptr<zopCore::cProgress> progress)
    : mFolder(path.getParent()), mFileName(path.getLastComponent()), mStream(std::move(stream)),
      mProducer(std::move(producer)), mProgress(std::move(progress))
{
    // A stream from the caller is used as it is, and mStreamOpenedHere stays false so that closing
    // it is left to the caller.
    if (mStream)
        return;
    if (mProducer)
    {
        mStream = mProducer->open(zopIO::cURI(path.toString(), true));
        if (!mStream)
            throw zopCore::cExceptionBase(zopCore::cString::format("Unable to open '%s'.", path.toString()));
    }
    else
        mStream = std::make_shared<zopIO::cFileInputStream>(path.toString());
    mStreamOpenedHere = true;
}

zopIO::cPath cMeshIO::requireConfined(zopCore::cString const& name) const
{
    // Names come from the file: they may not climb out of its folder or producer.
    std::optional<zopIO::cPath> inside =
        zopIO::joinConfined(mFolder.isEmpty() ? zopIO::cPath("./") : mFolder, name);
    if (!inside)
        refuseName(name);
    return *inside;
}

std::unique_ptr<zopIO::cInputStream> cMeshIO::openRelatedFile(zopCore::cString const& name)
{
    // The map is consulted before the confinement check, so a mapped name may lead outside the
    // model's folder.
    auto mapped = mFileMap.find(name);
    if (mapped != mFileMap.end())
        return std::make_unique<zopIO::cFileInputStream>(zopIO::cFile(mapped->second));
    zopIO::cPath const inside = requireConfined(name);
    if (mProducer)
    {
        // The producer receives the name as written in the file, not the joined path; the join
        // above serves only as the check.
        zopIO::cURI const uri(name, true);
        if (!mProducer->canOpen(uri))
            return nullptr;
        return mProducer->open(uri);
    }
    // With neither producer nor folder there is nowhere to look, which counts as absent.
    if (mFolder.isEmpty())
        return nullptr;
    return std::make_unique<zopIO::cFileInputStream>(inside.toString());
}

cMeshIO::sTextureFile cMeshIO::openTextureFile(zopCore::cString const& name)
{
    sTextureFile file;
    file.mReader = zopImaging::createImageStreamIO(name);
    // Checked outside the try block on purpose: inside it, the refusal would be swallowed like a
    // failed open. Mapped names have to pass here as well.
    requireConfined(name);
    try
    {
        file.mStream = openRelatedFile(name);
    }
    catch (zopCore::cExceptionBase const&)
    {
        // A texture file that cannot be opened leaves the texture without an image.
    }
    return file;
}

void cMeshIO::readMeshFile(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path,
                           std::shared_ptr<zopIO::cInputStream> stream,
                           std::shared_ptr<zopIO::cInputStreamProducer> producer)
{
    zopCore::cString const extension = zopIO::cFilename(zopIO::cPath(path).getLastComponent()).getExtension();
    if (extension.equalsIgnoreCase("iv"))
    {
        readInventorScene(mesh, path, std::move(stream), std::move(producer), false);
        return;
    }
    if (extension.equalsIgnoreCase("obj"))
    {
        cObjMeshIO::readMesh(mesh, zopIO::cPath(path), std::move(stream), std::move(producer), nullptr);
        return;
    }
    // Tested before anything is opened, so an unknown extension leaves both mesh and stream
    // untouched.
    if (!extension.equalsIgnoreCase("ply"))
        throw zopCore::cExceptionBase("Unrecognized mesh file extension.");
    // The PLY reader takes an open stream: the base opens it the usual way.
    cMeshIO const file(zopIO::cPath(path), std::move(stream), std::move(producer), nullptr);
    // Cleared only after the stream is open, so a failed open leaves the old mesh in place.
    mesh.clear();
    cPlyMeshIO::readMesh(mesh, *file.mStream);
    if (file.mStreamOpenedHere)
        file.mStream->close();
    mesh.update();
}

} // namespace zopGraphics
