/*
 * Reads a prosection document, loads the model files it names and shows or hides them under one
 * scene node. The constructors read the entries and pins and make the node, disabled; load
 * collects meshes in a separate bundle, which finishLoad puts into the scene at once on the main
 * thread or leaves waiting for setLoaded. Only the waiting bundle is guarded by a lock, so the
 * calls that change the node belong on the main thread. Model, pin and thumbnail names all pass
 * through resolve, which throws when a path leaves the confinement folder.
 */
#include "volumeapp/cProsection.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "core/cSystem.h"
#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/NodeType.h"
#include "graphics/cHitTester.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cObjMeshIO.h"
#include "graphics/cPlyMeshIO.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/JSON.h"
#include "io/cBufferInputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "utilities/cSubProgress.h"
#include "utilities/cUUID.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <cstdint>
#include <set>

namespace zopVolumeApp
{

namespace
{

zopCore::cString const kEncipheredSuffix(".enc");

// The folder path of a folder or of a file's folder.
zopIO::cUNCPath folderOf(zopIO::cUNCPath const& path)
{
    return path.isDirectoryPath() ? path : path.getParent();
}

// The text after the last ".", empty without one.
zopCore::cString extensionOf(zopCore::cString const& name)
{
    int dot = name.lastIndexOf(zopCore::cString("."));
    return dot < 0 ? zopCore::cString() : name.substring(dot + 1);
}

// The text before the last ".", the whole text without one.
zopCore::cString withoutExtension(zopCore::cString const& name)
{
    int dot = name.lastIndexOf(zopCore::cString("."));
    // The second argument of substring is the last index kept: in "hand.ply" the dot is at 4 and
    // characters 0 to 3 remain.
    return dot < 0 ? name : name.substring(0, dot - 1);
}

bool isEnciphered(zopCore::cString const& name)
{
    return name.endsWithIgnoreCase(kEncipheredSuffix);
}

void setProgress(cProsection::ProgressPtr const& progress, float value)
{
    if (progress)
        progress->setProgress(value);
}

} // namespace

// Without a confinement the document's own folder is the limit. The confinement is computed from
// mFolder, so mFolder must stay declared before it in the class.
cProsection::cProsection(zopIO::cUNCPath const& documentFile, zopIO::cPath const& confinement)
    : mFolder(folderOf(documentFile)), mConfinement(confinement.isEmpty() ? mFolder.getPath() : confinement)
{
    readDocument(zopIO::parseJSONFile(zopIO::cFile(documentFile)));
}

cProsection::cProsection(json11::Json const& document, zopIO::cUNCPath const& folder,
                         zopIO::cPath const& confinement)
    : mFolder(folderOf(folder)), mConfinement(confinement.isEmpty() ? mFolder.getPath() : confinement)
{
    readDocument(document);
}

cProsection::~cProsection() = default;

// A key that is missing or not a string reads as empty text, so an incomplete document does not
// fail here.
void cProsection::readDocument(json11::Json const& document)
{
    mIdentifier = zopCore::cString(document["identifier"].string_value());
    mName = zopCore::cString(document["name"].string_value());
    mDescription = zopCore::cString(document["description"].string_value());
    mThumbnail = zopCore::cString(document["thumbnail"].string_value());
    if (document["datasetSharedState"].is_string())
        mDatasetSharedState = zopIO::cURI(std::string_view(document["datasetSharedState"].string_value()));

    auto readEntry = [](json11::Json const& entry)
    {
        sModelEntry model{zopCore::cString(entry["name"].string_value()), {}};
        // Overlays that are not strings are skipped.
        for (json11::Json const& overlay : entry["overlays"].array_items())
            if (overlay.is_string())
                model.mOverlays.emplace_back(overlay.string_value());
        return model;
    };
    // Each distinct file is one entry: a name listed again adds nothing, so a
    // document cannot make one file be read many times over.
    std::set<std::string> names;
    // An array under "models" takes precedence over the single "model". An empty array gives no
    // entries, and load then returns false.
    if (document["models"].is_array())
    {
        // The first entry of a name wins, overlays included: a.ply, b.ply, a.ply gives two
        // entries.
        for (json11::Json const& entry : document["models"].array_items())
            if (names.insert(entry["name"].string_value()).second)
                mModelEntries.push_back(readEntry(entry));
    }
    else
        mModelEntries.push_back(readEntry(document["model"]));

    // Read during construction, so a pin path that resolve refuses makes the constructor throw.
    if (document["pins"].is_string())
        readPins(zopCore::cString(document["pins"].string_value()));

    zopCore::cString nodeName("Prosection ");
    nodeName += mFolder.getPath().getLastComponent();
    mNode = std::make_shared<zopGraphics::cSeparator>(nodeName);
    // The node lives as long as the prosection and stays hidden until setLoaded(true); the other
    // methods use it without a null check.
    mNode->setEnabled(false);
}

// The pin set exists only when the document names a pin file, which is why its users test it
// first.
void cProsection::readPins(zopCore::cString const& path)
{
    json11::Json file = zopIO::parseJSONFile(zopIO::cFile(zopIO::cUNCPath(resolve(path))));
    auto applier = std::make_shared<cPinStateApplier>(false);
    mPinSet = std::make_shared<cPinSet>(zopCore::cString("ProsectionPins"), kPinSetTypeProsection, applier,
                                        nullptr);
    for (json11::Json const& item : file["pins"].array_items())
    {
        auto pin = std::make_shared<cPin>(kPinSetTypeProsection, item);
        pin->setStructureAvailable(false);
        pin->setTextNormal(zopMath::Vector3<float>(0, 1, 0), zopMath::Vector3<float>(1, 0, 0));
        mPinSet->addPin(pin);
    }
}

zopIO::cPath cProsection::resolve(zopCore::cString const& name) const
{
    // The name is read relative to the prosection's folder and must stay inside
    // the confinement folder.
    std::string folder = mFolder.getPath().text();
    // The slash makes the prefix test stop at a folder boundary; without it "/data/set" would also
    // match "/data/set2/".
    std::string root = mConfinement.text();
    if (!mConfinement.isDirectory())
        root += "/";
    std::optional<zopIO::cPath> path;
    // The folder itself must start with the root, and only the rest is joined to it. With root
    // "/data/", folder "/data/hand/" and name "a.ply", the part "hand/a.ply" is joined to
    // "/data/". A folder outside the root leaves the path empty and ends in the exception below.
    if (folder.compare(0, root.size(), root) == 0)
        path = zopIO::joinConfined(zopIO::cPath(root), folder.substr(root.size()) + name.toUTF8());
    // Both tests are needed: the first judges the path as text, the second where it leads once
    // links are followed.
    if (!path || !zopIO::liesInsideAfterLinks(mConfinement, *path))
        throw zopCore::cExceptionBase(
            zopCore::cString::format("The path '%s' leaves the folder of the prosection's dataset.", name));
    return *path;
}

zopIO::cURI cProsection::getThumbnailURI() const
{
    if (mThumbnail.isEmpty())
        return {};
    return zopIO::cUNCPath(resolve(mThumbnail)).toURI();
}

// Read on the first call and kept; a null result is not remembered, so the next call reads again.
std::shared_ptr<zopImaging::cImage> cProsection::getThumbnail()
{
    if (!mThumbnailImage && !mThumbnail.isEmpty())
        mThumbnailImage = zopImaging::readImage(getThumbnailURI());
    return mThumbnailImage;
}

cProsection::MeshSetPtr cProsection::getPartitionedMeshSet() const
{
    // With several model entries this is the set of the last one loaded; null while nothing is
    // loaded.
    return mMeshSets.empty() ? nullptr : mMeshSets.back().mSet;
}

void cProsection::setHitTester(std::shared_ptr<zopGraphics::cHitTester> tester)
{
    // Kept as well as handed out, because loadEntry gives it to the nodes it makes later.
    mHitTester = std::move(tester);
    for (MeshNodePtr const& node : mMeshNodes)
        node->setHitTester(mHitTester);
}

std::shared_ptr<cPin> cProsection::findPin(zopUtilities::cUUID const& pinId) const
{
    return mPinSet ? mPinSet->findPin(pinId) : nullptr;
}

// Searches in pin order, so the first pin wins when several carry the same structure.
std::shared_ptr<cPin> cProsection::findPin(uint16_t structureId) const
{
    if (mPinSet)
        for (auto const& pin : mPinSet->getPins())
            if (pin->getStructureId() == structureId)
                return pin;
    return nullptr;
}

zopCore::cString cProsection::partitionFileName(zopCore::cString const& modelName)
{
    zopCore::cString name = modelName;
    if (isEnciphered(name))
        name = name.substring(0, name.length() - kEncipheredSuffix.length() - 1);
    return withoutExtension(name) + ".pms";
}

// True when at least one mesh node was read. Away from the main thread that means read and
// waiting, not yet in the scene.
bool cProsection::load(ProgressPtr const& progress, bool pinsWired)
{
    mLoadingEvent.fire(progress);
    sLoadedModels loaded;
    loaded.mPinsWired = pinsWired;
    size_t count = mModelEntries.size();
    try
    {
        for (sModelEntry const& entry : mModelEntries)
        {
            ProgressPtr entryProgress = progress;
            // Each entry gets an equal share, 0.25 for four entries; a single entry reports to the
            // caller's progress directly.
            if (progress && count > 1)
                entryProgress =
                    std::make_shared<zopUtilities::cSubProgress>(progress, 1.0f / static_cast<float>(count));
            loadEntry(entry, entryProgress, loaded);
        }
    }
    catch (...)
    {
        // Entries read before the failing one are still handed over, and the caller gets the
        // exception as well.
        finishLoad(std::move(loaded));
        throw;
    }
    // Asked before the bundle is moved away, since its node list cannot be relied on afterwards.
    bool const read = !loaded.mMeshNodes.empty();
    finishLoad(std::move(loaded));
    return read;
}

void cProsection::finishLoad(sLoadedModels&& loaded)
{
    if (zopCore::cSystem::isMainThread())
    {
        takeIn(std::move(loaded));
        return;
    }
    // Scene nodes are not touched from this thread; setLoaded takes the bundle in later. A second
    // load finishing before that replaces the first.
    std::lock_guard lock(mWaitingLock);
    mWaiting = std::move(loaded);
}

void cProsection::takeIn(sLoadedModels&& loaded)
{
    // New models replace the old ones. This also drops an earlier pin scene connection, so
    // connecting again below does not leave two.
    unload();
    for (auto const& root : loaded.mRoots)
        mNode->addNode(root);
    mMeshNodes = std::move(loaded.mMeshNodes);
    mMeshSets = std::move(loaded.mMeshSets);
    if (mPinSet)
    {
        mPinSet->setGraphicalPinsEnabled(true);
        // With mPinsWired set no handler is connected here, and showPinsIn is not run by this
        // event.
        if (!loaded.mPinsWired)
            mPinSet->getPinSceneAddedEvent().connect(this, [this](std::shared_ptr<cPinScene> const& scene)
                                                     { showPinsIn(scene); });
    }
}

void cProsection::showPinsIn(std::shared_ptr<cPinScene> const& scene)
{
    // Walks a copy of the list, so a change to the pin set caused by these calls cannot upset the
    // loop.
    for (PinPtr const& pin : std::vector<PinPtr>(mPinSet->getPins()))
    {
        pin->setVisible(true);
        pin->setTextVisible(false);
        // Pins with no drawing in the scene are left alone.
        if (auto graphicalPin = mPinSet->getGraphicalPin(pin, scene))
            graphicalPin->setName(zopCore::cString("Prosection Pin ") + pin->getLabel());
    }
}

// Changes nothing but the bundle and the progress, so it can run on a loading thread while the
// current models stay in the scene.
void cProsection::loadEntry(sModelEntry const& entry, ProgressPtr const& progress, sLoadedModels& into) const
{
    std::shared_ptr<zopIO::cInputStream> stream;
    zopCore::cString modelName = entry.mName;
    zopIO::cPath path;
    if (isEnciphered(modelName))
    {
        // Tested before the file is opened.
        if (!mKey)
            throw zopCore::cExceptionBase(
                zopCore::cString("Can't load encrypted prosection without encryption key."));
        path = resolve(modelName);
        zopIO::cFileInputStream input{zopIO::cFile(zopIO::cUNCPath(path))};
        auto plain = std::make_shared<zopCore::cBuffer<unsigned char, int>>();
        // The plain bytes go into a memory buffer shared with the stream, so the readers below
        // work the same way for both kinds of file.
        zopCrypto::cNEEncryptedFile::decrypt(mKey.get(), input, *plain);
        stream = std::make_shared<zopIO::cBufferInputStream>(plain);
        // Removes only the encryption suffix, so "hand.ply.enc" is read as "hand.ply" and the
        // extension test below sees "ply".
        modelName = withoutExtension(modelName);
    }
    else
    {
        path = resolve(modelName);
        stream = std::make_shared<zopIO::cFileInputStream>(zopIO::cFile(zopIO::cUNCPath(path)));
    }
    zopCore::cString extension = extensionOf(modelName);
    // Opens companion files, such as the partition file below, from the model's own folder.
    auto producer = zopIO::cFileInputStreamProducer::create(path.getParent());

    std::vector<MeshNodePtr> nodes;
    std::shared_ptr<zopGraphics::cSeparator> objectRoot;
    if (extension.equalsIgnoreCase(zopCore::cString("ply")))
    {
        // This reader takes no progress, so the bar goes from 0 to one half in one step; the other
        // half covers normals and partitions.
        setProgress(progress, 0);
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        zopGraphics::cPlyMeshIO::readMesh(*mesh, *stream);
        nodes.push_back(std::make_shared<zopGraphics::cTriangleMeshNode>(mesh, withoutExtension(modelName)));
        setProgress(progress, 0.5f);
    }
    else if (extension.equalsIgnoreCase(zopCore::cString("iv")))
    {
        setProgress(progress, 0);
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        // A file of several shapes gives one mesh: each shape is appended to it.
        zopGraphics::readInventorScene(*mesh, path.toString(), stream, producer, true);
        nodes.push_back(std::make_shared<zopGraphics::cTriangleMeshNode>(mesh, withoutExtension(modelName)));
        setProgress(progress, 0.5f);
    }
    else
    {
        // Every other extension, or none, is read as an OBJ scene.
        ProgressPtr half = progress ? std::make_shared<zopUtilities::cSubProgress>(progress, 0.5f) : nullptr;
        // Carries the name without the encryption suffix, so it may name a file that is not on
        // disk; the content comes from the stream.
        zopIO::cPath readPath(path.getParent(), zopIO::cPath(modelName.toUTF8()).getLastComponent());
        objectRoot = zopGraphics::cObjMeshIO::readScene(readPath, stream, producer, half);
        // Looks at direct children only. Meshes nested deeper stay in the scene graph but get no
        // hit tester and no place in the mesh set.
        if (objectRoot)
            for (auto const& child : objectRoot->getNodes())
                if (child->getType() == zopGraphics::kTriangleMeshNode)
                    nodes.push_back(std::static_pointer_cast<zopGraphics::cTriangleMeshNode>(child));
    }

    zopCore::cArray<kwrGeometry::MeshPtr> meshes;
    size_t firstNode = into.mMeshNodes.size();
    for (MeshNodePtr const& node : nodes)
    {
        auto const& mesh = node->getTriangleMesh();
        // Normals that came with the file are kept; they are computed only when there are none.
        if (mesh->getNormalCount() == 0)
            mesh->computeVertexNormals();
        node->setHitTester(mHitTester);
        // The hit carries this object's address as a number, so whoever turns it back into a
        // pointer needs the prosection to be still alive.
        node->setHitInfo(static_cast<int64_t>(reinterpret_cast<intptr_t>(this)), kHitObjectType, 0);
        // OBJ nodes already hang below their own root, which is added once after the loop; listing
        // them here too would put them in the scene twice.
        if (!objectRoot)
            into.mRoots.push_back(node);
        into.mMeshNodes.push_back(node);
        meshes.append(mesh);
    }
    if (objectRoot)
        into.mRoots.push_back(objectRoot);

    auto partitions = producer->open(
        zopIO::cURI(partitionFileName(zopIO::cPath(zopCore::cString(entry.mName)).getLastComponent())));
    std::shared_ptr<kwrGeometry::cPartitionedMeshSet> set =
        kwrGeometry::cPartitionedMeshSet::build(meshes, 10, partitions.get(), true);
    // Mesh i of this set belongs to node firstNode + i. If the first entry gave three meshes, the
    // second entry's set starts at node 3.
    into.mMeshSets.push_back({set, firstNode});
    setProgress(progress, 1);
}

// Empties the node but keeps it, along with the entries and pins, so the models can be loaded
// again. A waiting bundle is not touched.
void cProsection::unload()
{
    mNode->removeAllNodes();
    mMeshNodes.clear();
    mMeshSets.clear();
    if (mPinSet)
    {
        mPinSet->getPinSceneAddedEvent().disconnect(this);
        mPinSet->setGraphicalPinsEnabled(false);
    }
}

void cProsection::setLoaded(bool shown)
{
    if (!shown)
    {
        // Hidden before it is emptied. A bundle still waiting stays for the next call that shows
        // the prosection.
        mNode->setEnabled(false);
        if (!mNode->getNodes().isEmpty())
            unload();
        return;
    }
    // Swapped out under the lock and taken in after it, so a loading thread is not held up while
    // the scene changes.
    std::optional<sLoadedModels> waiting;
    {
        std::lock_guard lock(mWaitingLock);
        waiting.swap(mWaiting);
    }
    // A waiting bundle replaces whatever is in the node. Without one, an empty node is loaded
    // right here and the caller waits for the files.
    if (waiting)
        takeIn(std::move(*waiting));
    else if (mNode->getNodes().isEmpty())
        load(nullptr, false);
    // Not reached when load throws, so the node then stays hidden even if some entries were taken
    // in.
    mNode->setEnabled(true);
}

} // namespace zopVolumeApp
