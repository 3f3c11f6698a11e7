#pragma once

#include "core/cString.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/cMeshIO.h"
#include "graphics/cNode.h"
#include "graphics/cSeparator.h"
#include "io/cBinaryStreamReader.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cOutputStream.h"
#include "io/cTextStreamReader.h"
#include "io/cTextStreamWriter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zopGraphics
{

class cTexture;

// What a mesh read gives back: the structural and appearance nodes of the file
// (may be empty) and whether the file was binary.
struct sMeshReadResult
{
    std::shared_ptr<cNode> mRoot;
    bool mBinary = false;
};

// One read or write of an Inventor-style scene file, text or binary. The entry
// functions below make it; it lives for that one call.
//
// Reading in mesh mode fills the caller's mesh with the geometry nodes and keeps
// only separators, materials and transforms as nodes; scene mode makes a node of
// everything the node classes allow. Texture file names from the file resolve
// only inside the file's folder or producer. Counts in binary files are bounded
// by the bytes that remain, so a damaged file fails instead of allocating.
class cIvMeshIO : public cMeshIO
{
public:
    using NodePtr = std::shared_ptr<cNode>;

    // For input: opens the stream when none is given and reads the header.
    // A null mesh selects scene mode.
    cIvMeshIO(zopIO::cPath const& path, std::shared_ptr<zopIO::cInputStream> stream,
              std::shared_ptr<zopIO::cInputStreamProducer> producer, kwrGeometry::cTriangleMesh* mesh,
              bool append);
    // For output: writes the header to the stream.
    cIvMeshIO(std::shared_ptr<zopIO::cOutputStream> stream, bool binary);
    ~cIvMeshIO() override;
    cIvMeshIO(cIvMeshIO const&) = delete;
    cIvMeshIO& operator=(cIvMeshIO const&) = delete;

    bool isBinary() const { return mBinaryReader != nullptr || mBinaryOutput != nullptr; }
    // True while the input holds another node.
    bool hasMoreInput() const;
    // The next node of the file; empty for nodes that fill the mesh, unknown
    // node types and the end of the input.
    NodePtr parseNode();
    // The top-level nodes: the single node itself, or an unnamed separator
    // holding every non-empty one.
    NodePtr parseFile();

    // The node with its subtree; nodes of other types are left out with theirs.
    void writeNode(cNode const& node);
    void writeMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& textureName);

private:
    struct sNodeHeader
    {
        zopCore::cString mDefName;
        std::string mType;
        bool mEnabled = true;
        bool mEmptyBody = false;
        uint32_t mGroupChildren = 0;
        bool mGroup = false;
    };

    // Reading, text and binary.
    void readHeader();
    NodePtr parseTextNode();
    NodePtr parseBinaryNode();
    NodePtr readBody(sNodeHeader const& header);
    NodePtr readSeparator(sNodeHeader const& header);
    template <typename V>
    void readVectors(char const* attribute, zopCore::cArray<V>& values);
    void expectAttribute(std::string const& name, char const* attribute) const;
    NodePtr readCoordinates(std::string const& type);
    NodePtr readTextureCoordinates();
    NodePtr readIndexedTriangleSet(bool strip);
    void readIndexList(zopCore::cArray<kwrGeometry::cTriangleSimplex>& triangles, bool strip, uint32_t base);
    NodePtr readTexture();
    void readTextureAttribute(cTexture& texture, std::string const& attribute);
    void readEmbeddedImage(cTexture& texture);
    void loadTextureFile(cTexture& texture);
    NodePtr readMaterial();
    NodePtr readTransform();
    NodePtr readWeights();
    NodePtr readHermiteSpline();
    void skipTextBody();
    void skipBinaryFields();
    [[noreturn]] void failAttribute(char const* format, std::string const& attribute) const;
    std::string readBinaryString();
    uint32_t readCount(uint64_t bytesEach);

    // Writing.
    void writeHeader(cNode const& node, char const* type);
    void writeBinaryString(std::string const& text);
    void writeWords(std::initializer_list<uint32_t> words);
    void writeBlock(void const* words, size_t count);
    template <typename V>
    void writeVectors(char const* name, zopCore::cArray<V> const& values);
    // The mesh's coordinate, normal, texture coordinate and colour nodes, each
    // text header after the indent.
    void writeMeshArrays(kwrGeometry::cTriangleMesh const& mesh, char const* indent);
    void writeIndexLists(zopCore::cArray<kwrGeometry::cTriangleSimplex> const& coord,
                         zopCore::cArray<kwrGeometry::cTriangleSimplex> const& normal,
                         zopCore::cArray<kwrGeometry::cTriangleSimplex> const& texture);
    void writeIndexRows(char const* name, zopCore::cArray<kwrGeometry::cTriangleSimplex> const& coord,
                        zopCore::cArray<kwrGeometry::cTriangleSimplex> const& values);
    void writeTypedNode(cNode const& node);
    void writeMeshNode(cNode const& node);
    void writeTransform(cNode const& node);
    void writeTexture(cTexture const& texture);
    void writeSpline(cNode const& node);
    void writeCloseBrace();
    void requireListItems(size_t count, char const* what) const;

    std::shared_ptr<zopIO::cTextStreamReader> mTextReader;
    std::shared_ptr<zopIO::cTextStreamWriter> mTextWriter;
    std::shared_ptr<zopIO::cBinaryStreamReader> mBinaryReader;
    std::shared_ptr<zopIO::cOutputStream> mBinaryOutput;
    std::map<zopCore::cString, NodePtr> mNameMap;
    std::map<zopCore::cString, size_t> mUseCounts;
    kwrGeometry::cTriangleMesh* mMesh = nullptr;
    std::string mIndent;
    uint32_t mVertexBase = 0;
    uint32_t mNormalBase = 0;
    bool mAppend = false;
    int mDepth = 0;
};

// Reads the file into the mesh (cleared first, named after the file, finished
// at the end). The path names the file in messages and gives its folder; the
// stream and the producer may be empty.
sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path,
                                  std::shared_ptr<zopIO::cInputStream> stream,
                                  std::shared_ptr<zopIO::cInputStreamProducer> producer, bool append);
sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path,
                                  bool append);
sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path,
                                  std::shared_ptr<zopIO::cInputStream> stream, bool append);
sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh,
                                  std::shared_ptr<zopIO::cInputStreamProducer> producer,
                                  zopCore::cString const& path, bool append);

// Scene mode: every node of the file as a scene node. Empty when the file holds
// a single node that is not a separator.
std::shared_ptr<cSeparator> readInventorSeparator(zopCore::cString const& path,
                                                  std::shared_ptr<zopIO::cInputStream> stream,
                                                  std::shared_ptr<zopIO::cInputStreamProducer> producer);
std::shared_ptr<cSeparator> readInventorSeparator(zopCore::cString const& path);
std::shared_ptr<cSeparator> readInventorSeparator(zopCore::cString const& path,
                                                  std::shared_ptr<zopIO::cInputStream> stream);
std::shared_ptr<cSeparator> readInventorSeparator(std::shared_ptr<zopIO::cInputStreamProducer> producer,
                                                  zopCore::cString const& path);

// Writes the node and its subtree. Everything written reads back: nodes whose
// text form the reader would refuse (an empty list, a disabled separator
// without children) and nodes without a binary form are refused with an error
// before anything is lost silently.
void writeInventorScene(cNode const& node, std::shared_ptr<zopIO::cOutputStream> stream, bool binary);
void writeInventorScene(cNode const& node, zopCore::cString const& path, bool binary);
// Writes the mesh as a separator of geometry nodes. With a colour image the
// texture is named by the texture name, or the file's base name + ".png"; the
// image itself is the caller's to store.
void writeInventorMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path, bool binary,
                       zopCore::cString const& textureName);
void writeInventorMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path,
                       std::shared_ptr<zopIO::cOutputStream> stream, bool binary,
                       zopCore::cString const& textureName);

} // namespace zopGraphics
