// The Inventor-style scene reader: the header, node headers of the text form,
// node bodies and the entry functions. The binary form's framing is in
// cIvMeshBinary.cpp, the nodes built from attribute data in cIvMeshNodes.cpp.

#include "graphics/cIvMeshIO.h"

#include "core/cExceptionBase.h"
#include "geometry/curves/cHermiteSpline.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/IvMeshReading.h"
#include "graphics/ShapeNodes.h"
#include "graphics/SplineNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cVertexWeights.h"
#include "io/cFileInputStream.h"
#include "io/cFilename.h"

#include <cstring>
#include <strings.h>

namespace zopGraphics
{
namespace ivmesh
{

// Type names and keywords compared through this match in any letter case, so "separator" and
// "Separator" are the same type.
bool same(std::string const& a, char const* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

[[noreturn]] void fail(zopCore::cString const& message)
{
    throw zopCore::cExceptionBase(message);
}

[[noreturn]] void terminatedPrematurely()
{
    fail("File terminated prematurely.");
}

// Raises a smaller buffer to kStreamBuffer and leaves a larger one alone; a stream that is not
// bufferable stays as it is.
void raiseBuffer(zopIO::cInputStream& stream)
{
    if (auto* bufferable = dynamic_cast<zopIO::cBufferableInputStream*>(&stream))
        if (bufferable->getBufferSize() <= kStreamBuffer - 1)
            bufferable->setBufferSize(kStreamBuffer);
}

// Called after a list element, it tells whether another one follows. A comma directly before the
// bracket is accepted: in "[1, 2, ]" the call after 2 takes the comma, then the bracket, and
// returns false. Without a comma the bracket is required.
bool continueList(zopIO::cTextStreamReader& reader)
{
    if (!reader.tryCharacter(','))
    {
        reader.expectCharacter(']');
        return false;
    }
    return !reader.tryCharacter(']');
}

} // namespace ivmesh

using namespace ivmesh;

namespace
{

constexpr char kHeaderStart[] = "#Inventor V";
// How often one named node may be used: real files share a material or a
// transform a few times; a hostile one would make a node held past memory.
constexpr int kMaximumUsesOfANode = 100000;

// Every index of the triangles must address an element of its array.
void checkIndices(Triangles const& triangles, uint64_t count)
{
    // With a count of 4 the indices 0 to 3 pass and 4 fails. An empty triangle list passes with
    // any count.
    for (auto const& t : triangles)
        if (t[0] >= count || t[1] >= count || t[2] >= count)
            fail("Index outside of array bounds");
}

// Whether the node type has a node class in the scene; unknown types are skipped.
bool hasNodeClass(std::string const& type)
{
    // This list has to agree with the types readBody handles. A type left out here would have its
    // DEF name mapped to nothing whenever it yields no node, and a later USE would then return
    // nothing instead of failing as undefined.
    static char const* const types[] = {"Separator",
                                        "Coordinate3",
                                        "Color",
                                        "TextureCoordinate2",
                                        "Normal",
                                        "IndexedTriangleSet",
                                        "IndexedTriangleStripSet",
                                        "Texture2",
                                        "Material",
                                        "Transform",
                                        "Weight",
                                        "HermiteSpline"};
    for (char const* known : types)
        if (same(type, known))
            return true;
    return false;
}

void skipComments(zopIO::cTextStreamReader& reader)
{
    while (reader.hasMoreTokens() && reader.getCurrentCharacter() == '#')
        reader.readRestOfLine();
}

// A DEF or USE name: one integer or one identifier token.
zopCore::cString readName(zopIO::cTextStreamReader& reader)
{
    // An integer name is kept as its text, so "DEF 12" and "USE 12" meet under the key "12".
    // getToken only looks at the token; expecting that same text is what consumes it.
    if (reader.getTokenType() == zopIO::cTextStreamReader::kInteger)
    {
        zopCore::cString const name = reader.getToken();
        reader.expectKeyword(name.toStdString());
        return name;
    }
    return reader.readIdentifier();
}

} // namespace

// ---------------------------------------------------------------------------
// Opening

cIvMeshIO::cIvMeshIO(zopIO::cPath const& path, std::shared_ptr<zopIO::cInputStream> stream,
                     std::shared_ptr<zopIO::cInputStreamProducer> producer, kwrGeometry::cTriangleMesh* mesh,
                     bool append)
    : cMeshIO(path, std::move(stream), std::move(producer), nullptr), mMesh(mesh), mAppend(append)
{
    // The folder is known only when the data comes from a file stream; for other streams mFolder
    // keeps its initial value.
    if (auto* file = dynamic_cast<zopIO::cFileInputStream*>(mStream.get()))
        mFolder = zopIO::cPath(file->getFile().getAbsolutePath().getParent().toString());
    // The destructor does not run for an object whose constructor throws, so a stream opened here
    // must be closed before the exception goes on. A stream supplied by the caller is left open.
    try
    {
        readHeader();
    }
    catch (...)
    {
        if (mStreamOpenedHere)
            mStream->close();
        throw;
    }
}

cIvMeshIO::~cIvMeshIO()
{
    if (mStreamOpenedHere && mStream)
        mStream->close();
}

void cIvMeshIO::readHeader()
{
    raiseBuffer(*mStream);
    mTextReader = std::make_shared<zopIO::cTextStreamReader>(mStream);
    // The header counts only at the very start of the stream, so a stream that has already been
    // partly read is refused even if the next line looks right.
    bool const atStart = mTextReader->getPosition() == 0 && mTextReader->getLineNumber() == 1;
    std::string const header = mTextReader->readRestOfLine().toStdString();
    if (!atStart || header.rfind(kHeaderStart, 0) != 0)
        fail("Inventor file header not recognized");
    if (header.find("binary") == std::string::npos)
    {
        if (header.find("ascii") == std::string::npos)
            fail("Inventor file header not recognized");
        return;
    }
    // The character after the prefix decides the byte order: "#Inventor V2.1 binary" has '2' there
    // and is read as big-endian, any other character as little-endian.
    bool const bigEndian =
        header.size() > std::strlen(kHeaderStart) && header[std::strlen(kHeaderStart)] == '2';
    // The text reader has read ahead: go back to the first byte after the header line.
    bool const positioned = mStream->canSetPosition() ? mStream->setPosition(0) : mStream->reset();
    if (!positioned)
        fail("Underlying InputStream doesn't support setPosition or reset, can't load binary IV");
    // Dropping the text reader also switches the mode: hasMoreInput, parseNode and failAttribute
    // all take a present text reader as the sign of the text form.
    mTextReader.reset();
    char c = 0;
    // The header is passed over one byte at a time, so that nothing beyond the newline is consumed
    // and the binary reader starts exactly on the first data byte.
    do
    {
        if (mStream->read(&c, 1) != 1)
            terminatedPrematurely();
    } while (c != '\n');
    mBinaryReader = std::make_shared<zopIO::cBinaryStreamReader>(mStream, bigEndian);
}

bool cIvMeshIO::hasMoreInput() const
{
    if (mTextReader)
        return mTextReader->hasMoreTokens();
    return mBinaryReader && !mStream->isAtEnd();
}

// A file with one top-level node returns that node itself, which may be null when its data went
// into the mesh. With more input after the first node, a new separator collects the nodes that are
// not null, in file order.
cIvMeshIO::NodePtr cIvMeshIO::parseFile()
{
    NodePtr first = parseNode();
    if (!hasMoreInput())
        return first;
    auto root = std::make_shared<cSeparator>();
    if (first)
        root->addNode(first);
    while (hasMoreInput())
        if (NodePtr next = parseNode())
            root->addNode(next);
    return root;
}

// ---------------------------------------------------------------------------
// Node headers

cIvMeshIO::NodePtr cIvMeshIO::parseNode()
{
    if (mTextReader)
        return parseTextNode();
    if (mBinaryReader)
        return parseBinaryNode();
    fail("cIvMeshIO instance was not created for input.");
}

cIvMeshIO::NodePtr cIvMeshIO::parseTextNode()
{
    zopIO::cTextStreamReader& reader = *mTextReader;
    if (!reader.hasMoreTokens())
        return nullptr;
    // The guard counts nesting in mDepth for the duration of this call, since separators come back
    // here through parseNode for each child.
    cDepthGuard const depth(mDepth);
    skipComments(reader);
    sNodeHeader header;
    bool enter = false;
    if (reader.tryKeyword("DEF"))
    {
        header.mDefName = readName(reader);
        // A name that starts with "my" is still given to the node in readBody, but it gets no
        // entry in the name map, so a USE of it is reported as undefined.
        enter = !header.mDefName.startsWith("my");
    }
    else if (reader.tryKeyword("USE"))
    {
        // Taken before the name is read, so that the message gives the line of the USE even if the
        // reader moves on.
        int const line = reader.getLineNumber();
        zopCore::cString const name = readName(reader);
        auto found = mNameMap.find(name);
        if (found == mNameMap.end())
            fail(zopCore::cString::format("Undefined named node '%s' referenced at line %d.", name.toUTF8(),
                                          line));
        // Every use is one more holder of the node and one more node to draw.
        if (++mUseCounts[name] > kMaximumUsesOfANode)
            fail(zopCore::cString::format("Named node '%s' is used more than %d times (line %d).",
                                          name.toUTF8(), kMaximumUsesOfANode, line));
        // The shared node itself is returned, not a copy, so a change made through one use shows
        // in all of them. It is null for a name whose type has no node class. USE has no body,
        // hence the return before the braces are read.
        return found->second;
    }
    if (reader.hasMoreTokens())
        header.mType = reader.readIdentifier().toStdString();
    reader.expectCharacter('{');
    // This consumes the closing brace, so readBody must not read a body once mEmptyBody is set; it
    // would run into the next node.
    header.mEmptyBody = reader.tryCharacter('}');
    // The flag is recognised only as the first entry of the body. Anything after it is left for
    // readBody.
    if (!header.mEmptyBody && reader.tryKeyword("enabled"))
    {
        if (!reader.tryKeyword("true"))
        {
            reader.expectKeyword("false");
            header.mEnabled = false;
        }
        // A body of nothing but the enabled flag is an empty body: the writer
        // writes a disabled node without content this way.
        header.mEmptyBody = reader.tryCharacter('}');
    }
    NodePtr node = readBody(header);
    if (node)
        node->setEnabled(header.mEnabled);
    // The first DEF of a name wins. Separators and the nodes that filled the mesh
    // or were dropped have no entry; a node of a type without a node class maps
    // to nothing, so that USE of it yields nothing.
    if (enter && !mNameMap.contains(header.mDefName))
    {
        bool const separator = same(header.mType, "Separator");
        if (node && !separator)
            mNameMap.emplace(header.mDefName, node);
        else if (!node && !hasNodeClass(header.mType))
            mNameMap.emplace(header.mDefName, nullptr);
    }
    return node;
}

// ---------------------------------------------------------------------------
// Bodies

cIvMeshIO::NodePtr cIvMeshIO::readBody(sNodeHeader const& header)
{
    std::string const& type = header.mType;
    NodePtr node;
    // Separators are handled before the group and empty-body cases because they keep their
    // children and produce a node even when empty.
    if (same(type, "Separator"))
        return readSeparator(header);
    if (mBinaryReader && header.mGroup)
    {
        // A group of a type without children of its own: its children are read and dropped.
        for (uint32_t i = 0; i < header.mGroupChildren; ++i)
            parseNode();
        return nullptr;
    }
    // With a mesh to fill, the empty attribute and triangle nodes yield null, since there is no
    // data to add. The same goes for an empty Texture2 and for unknown types.
    if (header.mEmptyBody)
    {
        // Nothing to read: the node as constructed, or nothing for the mesh's nodes.
        if (same(type, "Material"))
            node = std::make_shared<cMaterial>();
        else if (same(type, "Transform"))
            node = std::make_shared<cTransform>();
        else if (same(type, "Weight"))
            node = std::make_shared<cVertexWeights>(zopCore::cString());
        else if (same(type, "HermiteSpline"))
            node = std::make_shared<cVertexSpline>(std::make_shared<zopMath::cHermiteSpline<Vector3>>(),
                                                   zopCore::cString());
        else if (!mMesh && same(type, "Normal"))
            node = std::make_shared<cNormals>();
        else if (!mMesh && same(type, "Coordinate3"))
            node = std::make_shared<cVertexCoordinates>();
        else if (!mMesh && same(type, "Color"))
            node = std::make_shared<cVertexColors>();
        else if (!mMesh && same(type, "TextureCoordinate2"))
            node = std::make_shared<cTextureCoordinates>();
        else if (!mMesh && (same(type, "IndexedTriangleSet") || same(type, "IndexedTriangleStripSet")))
            node = std::make_shared<cIndexedTriangleSet>();
    }
    else if (same(type, "Coordinate3") || same(type, "Normal") || same(type, "Color"))
        node = readCoordinates(type);
    else if (same(type, "TextureCoordinate2"))
        node = readTextureCoordinates();
    else if (same(type, "IndexedTriangleSet"))
        node = readIndexedTriangleSet(false);
    else if (same(type, "IndexedTriangleStripSet"))
        node = readIndexedTriangleSet(true);
    else if (same(type, "Texture2"))
        node = readTexture();
    else if (same(type, "Material"))
        node = readMaterial();
    else if (same(type, "Transform"))
        node = readTransform();
    else if (same(type, "Weight"))
        node = readWeights();
    else if (same(type, "HermiteSpline"))
        node = readHermiteSpline();
    else if (mTextReader)
        skipTextBody();
    else
        skipBinaryFields();
    // This covers the nodes built above; a separator has already received its name in
    // readSeparator.
    if (node && !header.mDefName.isEmpty())
        node->setName(header.mDefName);
    return node;
}

cIvMeshIO::NodePtr cIvMeshIO::readSeparator(sNodeHeader const& header)
{
    auto separator = std::make_shared<cSeparator>(header.mDefName);
    if (mBinaryReader)
    {
        // A separator stored as a plain node has fields in place of children, and these are passed
        // over unread.
        if (!header.mGroup)
            skipBinaryFields();
        for (uint32_t i = 0; i < header.mGroupChildren; ++i)
            if (NodePtr child = parseNode())
                separator->addNode(child);
    }
    else if (!header.mEmptyBody)
    {
        zopIO::cTextStreamReader& reader = *mTextReader;
        for (;;)
        {
            skipComments(reader);
            // The end of input closes the separator just as a brace does, so a text file that
            // lacks its last closing braces still yields its nodes.
            if (!reader.hasMoreTokens() || reader.tryCharacter('}'))
                break;
            if (NodePtr child = parseNode())
                separator->addNode(child);
        }
    }
    separator->setEnabled(header.mEnabled);
    return separator;
}

void cIvMeshIO::skipTextBody()
{
    zopIO::cTextStreamReader& reader = *mTextReader;
    // The opening brace was consumed by parseTextNode, so the count starts at 1. For the rest "a {
    // b } c }" it goes to 2, back to 1 and to 0 at the last brace. Running out of input also ends
    // the skip, without an error.
    int depth = 1;
    while (reader.hasMoreTokens())
    {
        if (reader.tryCharacter('}'))
        {
            if (--depth == 0)
                return;
        }
        else if (reader.tryCharacter('{'))
            ++depth;
        else
            reader.expectKeyword(reader.getToken().toStdString());
    }
}

// The format needs exactly one %s, which takes the attribute's name. The line number is added for
// the text form, the only one with a reader that counts lines. This does not return, because fail
// throws.
void cIvMeshIO::failAttribute(char const* format, std::string const& attribute) const
{
    zopCore::cString message = zopCore::cString::format(format, attribute.c_str());
    if (mTextReader)
        message += zopCore::cString::format(" at line # %d in %s.", mTextReader->getLineNumber(),
                                            mFileName.toUTF8());
    else
        message += zopCore::cString::format(" in %s.", mFileName.toUTF8());
    fail(message);
}

// ---------------------------------------------------------------------------
// Entry functions

sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path,
                                  std::shared_ptr<zopIO::cInputStream> stream,
                                  std::shared_ptr<zopIO::cInputStreamProducer> producer, bool append)
{
    // The header is read in this constructor, before the mesh is cleared, so a file that cannot be
    // recognised leaves the mesh as it was. A failure later, in parseFile or the index checks,
    // leaves it cleared or partly filled.
    cIvMeshIO io(zopIO::cPath(path), std::move(stream), std::move(producer), &mesh, append);
    mesh.clear();
    mesh.setName(zopIO::cFilename(zopIO::cPath(path).getLastComponent()).getBaseName());
    sMeshReadResult result;
    result.mBinary = io.isBinary();
    result.mRoot = io.parseFile();
    // Indices must address the arrays they index before anything walks them.
    checkIndices(mesh.getTriangles(), mesh.getVertexCount());
    checkIndices(mesh.getNormalTriangles(), mesh.getNormalCount());
    checkIndices(mesh.getTextureTriangles(), mesh.getTextureCoordinateCount());
    mesh.update();
    return result;
}

sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path, bool append)
{
    // The five arguments select the full overload above; the shorter forms differ only in which
    // source they pass, with null for the rest.
    return readInventorScene(mesh, path, nullptr, nullptr, append);
}

sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path,
                                  std::shared_ptr<zopIO::cInputStream> stream, bool append)
{
    return readInventorScene(mesh, path, std::move(stream), nullptr, append);
}

sMeshReadResult readInventorScene(kwrGeometry::cTriangleMesh& mesh,
                                  std::shared_ptr<zopIO::cInputStreamProducer> producer,
                                  zopCore::cString const& path, bool append)
{
    return readInventorScene(mesh, path, nullptr, std::move(producer), append);
}

std::shared_ptr<cSeparator> readInventorSeparator(zopCore::cString const& path,
                                                  std::shared_ptr<zopIO::cInputStream> stream,
                                                  std::shared_ptr<zopIO::cInputStreamProducer> producer)
{
    // With a null mesh, readBody builds nodes for coordinates, normals, colours and triangle sets
    // instead of filling a mesh.
    cIvMeshIO io(zopIO::cPath(path), std::move(stream), std::move(producer), nullptr, false);
    // The cast gives null when the file's single top-level node is of another type: a file with
    // just one Material returns null, while one with two Materials returns the separator parseFile
    // made. An unnamed root takes the path as its name.
    auto root = std::dynamic_pointer_cast<cSeparator>(io.parseFile());
    if (root && root->getName().isEmpty())
        root->setName(path);
    return root;
}

std::shared_ptr<cSeparator> readInventorSeparator(zopCore::cString const& path)
{
    return readInventorSeparator(path, nullptr, nullptr);
}

std::shared_ptr<cSeparator> readInventorSeparator(zopCore::cString const& path,
                                                  std::shared_ptr<zopIO::cInputStream> stream)
{
    return readInventorSeparator(path, std::move(stream), nullptr);
}

std::shared_ptr<cSeparator> readInventorSeparator(std::shared_ptr<zopIO::cInputStreamProducer> producer,
                                                  zopCore::cString const& path)
{
    return readInventorSeparator(path, nullptr, std::move(producer));
}

} // namespace zopGraphics
