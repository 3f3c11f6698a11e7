#pragma once

#include "core/EventBase.h"
#include "core/cProgress.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"
#include "io/cURI.h"
#include "json11.hpp"
#include "volumeapp/SceneObjectType.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kwrGeometry
{
class cPartitionedMeshSet;
}
namespace zopCrypto
{
class cNEEncryptionKey;
}
namespace zopGraphics
{
class cHitTester;
class cNode;
class cSeparator;
class cTriangleMeshNode;
} // namespace zopGraphics
namespace zopImaging
{
class cImage;
}
namespace zopUtilities
{
class cUUID;
}

namespace zopVolumeApp
{

class cPin;
class cPinScene;
class cPinSet;

// One prepared dissection: surface models stored next to a JSON document, with
// its own pins, a thumbnail and a link to the application state that goes with
// it. Reading the document is cheap; `load` reads the models (OBJ, PLY, each
// optionally enciphered as ".enc"), puts their mesh nodes under the
// prosection's node and indexes them for picking, one partitioned set per model
// file (read from the ".pms" file beside it when there is one).
//
// Every path the document names resolves inside the confinement folder (the
// dataset folder when the prosection comes from a series, else the document's
// own folder); a path that leaves it is refused.
class cProsection
{
public:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;
    using MeshNodePtr = std::shared_ptr<zopGraphics::cTriangleMeshNode>;
    using MeshSetPtr = std::shared_ptr<kwrGeometry::cPartitionedMeshSet>;

    struct sModelEntry
    {
        zopCore::cString mName;
        std::vector<zopCore::cString> mOverlays;
    };

    // The partitioned set of one model file and the position of its first mesh
    // among the prosection's mesh nodes.
    struct sMeshSet
    {
        MeshSetPtr mSet;
        size_t mFirstMeshNode = 0;
    };

    // Object type of the hit identity of the prosection's mesh nodes.
    static constexpr int kHitObjectType = kSceneObjectUprightModel;

    // Reads the document file; its folder is the prosection's folder.
    explicit cProsection(zopIO::cUNCPath const& documentFile, zopIO::cPath const& confinement = {});
    // Reads an inline document whose paths resolve against folder (a file path
    // stands for its folder).
    cProsection(json11::Json const& document, zopIO::cUNCPath const& folder,
                zopIO::cPath const& confinement = {});
    ~cProsection();
    cProsection(cProsection const&) = delete;
    cProsection& operator=(cProsection const&) = delete;

    zopCore::EventBase<ProgressPtr> mLoadingEvent;
    zopCore::EventBase<> mChangedEvent;

    zopCore::cString getIdentifier() const { return mIdentifier; }
    zopCore::cString getName() const { return mName; }
    zopCore::cString getDescription() const { return mDescription; }
    zopIO::cUNCPath const& getFolder() const { return mFolder; }
    // The "file://" URI of the thumbnail; empty without one.
    zopIO::cURI getThumbnailURI() const;
    // Loaded on first request and kept; empty without a thumbnail.
    std::shared_ptr<zopImaging::cImage> getThumbnail();
    zopIO::cURI const& getDatasetSharedState() const { return mDatasetSharedState; }
    std::shared_ptr<zopGraphics::cSeparator> const& getNode() const { return mNode; }
    std::shared_ptr<cPinSet> const& getPinSet() const { return mPinSet; }
    std::vector<sModelEntry> const& getModelEntries() const { return mModelEntries; }
    std::vector<MeshNodePtr> const& getMeshNodes() const { return mMeshNodes; }
    // The set of the last model file read (empty before `load`).
    MeshSetPtr getPartitionedMeshSet() const;
    // The sets of every model file read, in load order.
    std::vector<sMeshSet> const& getPartitionedMeshSets() const { return mMeshSets; }

    void setEncryptionKey(std::shared_ptr<zopCrypto::cNEEncryptionKey> key) { mKey = std::move(key); }
    void setHitTester(std::shared_ptr<zopGraphics::cHitTester> tester);

    std::shared_ptr<cPin> findPin(zopUtilities::cUUID const& pinId) const;
    // The first pin of that structure id (0: the first pin without a structure).
    std::shared_ptr<cPin> findPin(uint16_t structureId) const;

    // Reads every model; true when at least one gave meshes. The models are
    // built apart from the scene; on the main thread they then replace what an
    // earlier load made, on another thread they wait for `setLoaded(true)` on
    // the main thread (the node belongs to a scene the main thread draws).
    // Taking them in, the pins get their drawings back and, unless the caller
    // wired them already, every scene that starts showing the pin set shows each
    // pin (label text hidden) as "Prosection Pin <label>". Throws "Can't load encrypted
    // prosection without encryption key." for an enciphered model without a content key, and passes on the
    // readers' failures (models read before stay loaded).
    bool load(ProgressPtr const& progress, bool pinsWired);
    // Drops the mesh nodes, the node's children, the partitioned sets, the pins'
    // drawings and the pin listener.
    void unload();
    // Hides (and unloads) or shows the node: models a load read on another
    // thread are taken in, and with none waiting and nothing loaded the models
    // are read here.
    void setLoaded(bool shown);

    // The partition file name of a model file: the name without ".enc" and
    // without its extension, plus ".pms".
    static zopCore::cString partitionFileName(zopCore::cString const& modelName);

private:
    // What one load read, built apart from the scene.
    struct sLoadedModels
    {
        std::vector<std::shared_ptr<zopGraphics::cNode>> mRoots;
        std::vector<MeshNodePtr> mMeshNodes;
        std::vector<sMeshSet> mMeshSets;
        bool mPinsWired = false;
    };

    void readDocument(json11::Json const& document);
    void readPins(zopCore::cString const& path);
    zopIO::cPath resolve(zopCore::cString const& name) const;
    void loadEntry(sModelEntry const& entry, ProgressPtr const& progress, sLoadedModels& into) const;
    // Takes the models in where the main thread calls, else keeps them for it.
    void finishLoad(sLoadedModels&& loaded);
    // Main thread: replaces what is loaded with the models.
    void takeIn(sLoadedModels&& loaded);
    void showPinsIn(std::shared_ptr<cPinScene> const& scene);

    zopIO::cUNCPath mFolder;
    zopIO::cPath mConfinement;
    std::shared_ptr<zopGraphics::cSeparator> mNode;
    std::vector<sMeshSet> mMeshSets;
    std::shared_ptr<zopGraphics::cHitTester> mHitTester;
    zopCore::cString mIdentifier;
    zopCore::cString mName;
    zopCore::cString mDescription;
    zopCore::cString mThumbnail;
    std::shared_ptr<zopImaging::cImage> mThumbnailImage;
    zopIO::cURI mDatasetSharedState;
    std::shared_ptr<zopCrypto::cNEEncryptionKey> mKey;
    std::vector<sModelEntry> mModelEntries;
    std::vector<MeshNodePtr> mMeshNodes;
    std::shared_ptr<cPinSet> mPinSet;
    std::mutex mWaitingLock;
    std::optional<sLoadedModels> mWaiting;
};

} // namespace zopVolumeApp
