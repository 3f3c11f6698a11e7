/*
 * Reads OBJ text, with the material library it names, into a scene or into one mesh, and writes a
 * mesh back in the same form. The constructor loads the whole stream into mText, and the parsers
 * then walk it once, line by line, through string views that point into that text. readSceneBody
 * collects groups first and turns them into nodes after the last line, when the materials are
 * known; readMeshBody adds straight to the caller's mesh. Malformed numbers and bad indices throw,
 * which ends the read. The writer builds text in memory and hands it to the stream in blocks.
 */
#include "graphics/cObjMeshIO.h"

#include "core/cExceptionBase.h"
#include "graphics/cTriangleMeshNode.h"
#include "io/StreamUtilities.h"
#include "io/cFileOutputStream.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace zopGraphics
{
namespace
{

using Vector2 = kwrGeometry::cTriangleMesh::Vector2;
using Vector3 = kwrGeometry::cTriangleMesh::Vector3;

// The carriage return counts as blank so that lines ending with CR LF lose it in trim; the line
// feed never gets here because lines are split at it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// One line of the text, split into its keyword and the rest.
struct sLine
{
    // Both parts are views into the reader's text and hold good only as long as that text does.
    std::string_view mKeyword;
    std::string_view mRest;
};

// Copies nothing: the text passed in must outlive the reader and the lines it has handed out.
class cLineReader
{
public:
    explicit cLineReader(std::string_view text) : mText(text) {}

    // Gives the next line that has content, passing over blank lines and lines that start with
    // '#'; false means the text is used up. For example "  f 1 2 3\r" comes out as keyword "f" and
    // rest "1 2 3".
    bool next(sLine& line)
    {
        while (mPosition < mText.size())
        {
            void const* found = std::memchr(mText.data() + mPosition, '\n', mText.size() - mPosition);
            // A last line without a line feed runs to the end of the text.
            size_t const end = found ? size_t(static_cast<char const*>(found) - mText.data()) : mText.size();
            std::string_view text = mText.substr(mPosition, end - mPosition);
            // Steps over the line feed. After an unterminated last line this is one past the size
            // of the text, which the loop condition ends on and getPosition clamps.
            mPosition = end + 1;
            text = trim(text);
            if (text.empty() || text.front() == '#')
                continue;
            size_t space = 0;
            while (space < text.size() && text[space] != ' ' && text[space] != '\t')
                ++space;
            line.mKeyword = text.substr(0, space);
            // A keyword standing alone leaves an empty rest, so callers must expect one.
            line.mRest = space == text.size() ? std::string_view() : trim(text.substr(space));
            return true;
        }
        return false;
    }
    size_t getPosition() const { return std::min(mPosition, mText.size()); }

    // A text of blanks alone gives an empty view, since the second loop stops where the first one
    // did.
    static std::string_view trim(std::string_view text)
    {
        size_t first = 0, last = text.size();
        while (first < last && isBlank(text[first]))
            ++first;
        while (last > first && isBlank(text[last - 1]))
            --last;
        return text.substr(first, last - first);
    }

private:
    std::string_view mText;
    size_t mPosition = 0;
};

// Keywords are ASCII: compared without the locale.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Both texts must end at the same place, so "v" does not match "vt" or "vn". b has to be
// null-terminated; a need not be.
bool equalsIgnoreCase(std::string_view a, char const* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return i == a.size() && b[i] == 0;
}

// The words of a line: how many it has and the first few of them (no reader
// looks further), kept without allocating.
struct sWords
{
    // The highest index read is 5, the last colour value of a vertex line; faces stop at 3. A
    // reader that looks further needs a larger value here.
    static constexpr size_t kKept = 8;

    std::array<std::string_view, kKept> mWords;
    // Counts every word of the line, so it may exceed kKept. operator[] does not check: an index
    // must be below both this count and kKept.
    size_t mCount = 0;

    size_t size() const { return mCount; }
    std::string_view operator[](size_t i) const { return mWords[i]; }
};

sWords words(std::string_view text)
{
    sWords result;
    size_t position = 0;
    while (position < text.size())
    {
        while (position < text.size() && isBlank(text[position]))
            ++position;
        // Trailing blanks end here, so they do not count as an empty word.
        if (position == text.size())
            break;
        size_t const start = position;
        while (position < text.size() && !isBlank(text[position]))
            ++position;
        if (result.mCount < sWords::kKept)
            result.mWords[result.mCount] = text.substr(start, position - start);
        ++result.mCount;
    }
    return result;
}

// The whole word must be a number: "1.5" passes, while "1.5x", an empty word or a value out of
// range throws.
float toFloat(std::string_view word)
{
    float value = 0;
    // std::from_chars refuses a leading plus sign, so it is taken off first. It also ignores the
    // locale, which keeps '.' the decimal point everywhere.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    auto const [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        throw zopCore::cExceptionBase(
            zopCore::cString::format("Invalid number '%s'", zopCore::cString(std::string(word))));
    return value;
}

// The first count (at most three) numbers of the text.
std::array<float, 3> floats(std::string_view text, size_t count)
{
    // Further words on the line are ignored, so "v 1 2 3 1" still yields three numbers. Values
    // beyond count stay 0.
    sWords const parts = words(text);
    if (parts.size() < count)
        throw zopCore::cExceptionBase("Missing number");
    std::array<float, 3> values{};
    for (size_t i = 0; i < count; ++i)
        values[i] = toFloat(parts[i]);
    return values;
}

// A corner of a face: 0-based position, texture and normal indices (-1: none).
struct sCorner
{
    int64_t mVertex = -1, mTexture = -1, mNormal = -1;
};

// Turns the file's 1-based index into a 0-based one: "7" gives 6. Zero and negative indices throw,
// so -1 can only mean that a corner has no such index.
int64_t toIndex(std::string_view word)
{
    int64_t value = 0;
    auto const [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 1)
        throw zopCore::cExceptionBase("Index outside of array bounds");
    return value - 1;
}

// Takes the forms "5", "5/2", "5//3" and "5/2/3". For "5//3" the slashes are at 1 and 2, the
// middle is empty and the last part is "3", which gives vertex 4, texture -1 and normal 2. Whether
// the indices exist is left to checked, as the lists are not known here.
sCorner parseCorner(std::string_view word)
{
    sCorner corner;
    size_t const first = word.find('/');
    corner.mVertex = toIndex(word.substr(0, first));
    if (first == std::string_view::npos)
        return corner;
    size_t const second = word.find('/', first + 1);
    // The part between the slashes, or all that follows the first when there is no second. In
    // "5/2/3" the slashes are at 1 and 3, so the length is 3 - 1 - 1 = 1.
    std::string_view const middle = word.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (second == std::string_view::npos)
    {
        if (!middle.empty())
            corner.mTexture = toIndex(middle);
        return corner;
    }
    std::string_view const last = word.substr(second + 1);
    if (last.empty() || last.find('/') != std::string_view::npos)
        return corner;
    if (!middle.empty())
        corner.mTexture = toIndex(middle);
    corner.mNormal = toIndex(last);
    return corner;
}

// The corners of one face (three or four; further ones are ignored).
struct sFace
{
    std::array<sCorner, 4> mCorners;
    size_t mCount = 0;

    size_t size() const { return mCount; }
    sCorner const& operator[](size_t i) const { return mCorners[i]; }
};

// The result has three or four corners, which the triangle loops rely on when they compute size()
// - 2 on an unsigned value.
sFace parseFace(std::string_view rest)
{
    sWords const parts = words(rest);
    if (parts.size() < 3)
        throw zopCore::cExceptionBase("Index outside of array bounds");
    sFace face;
    face.mCount = std::min<size_t>(parts.size(), 4);
    for (size_t i = 0; i < face.mCount; ++i)
        face.mCorners[i] = parseCorner(parts[i]);
    return face;
}

// Also catches the -1 of an absent index. A corner without a normal or texture index therefore
// throws when its caller needs one. The sign is tested before the cast, which would turn -1 into a
// huge number.
uint32_t checked(int64_t index, size_t size)
{
    if (index < 0 || static_cast<uint64_t>(index) >= size)
        throw zopCore::cExceptionBase("Index outside of array bounds");
    return static_cast<uint32_t>(index);
}

// Strips the folder and the last extension: "models/car.v2.obj" gives "car.v2". A name whose only
// dot comes first, such as ".obj", is kept whole.
zopCore::cString baseName(zopCore::cString const& fileName)
{
    std::string name = fileName.toStdString();
    size_t const slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    size_t const dot = name.find_last_of('.');
    return zopCore::cString(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
}

// Chooses the mesh call by the attributes in use. Texture goes before colour: a textured triangle
// gets no colour indices. Colours are indexed with the vertex indices, so the mesh must hold one
// colour per vertex in the same order.
void addTriangle(kwrGeometry::cTriangleMesh& mesh, uint32_t const v[3], uint32_t const t[3],
                 uint32_t const n[3], bool texture, bool normals, bool colours)
{
    if (texture && normals)
        mesh.addTexturedTriangle(v[0], v[1], v[2], t[0], t[1], t[2], n[0], n[1], n[2]);
    else if (texture)
        mesh.addTexturedTriangle(v[0], v[1], v[2], t[0], t[1], t[2]);
    else if (colours && normals)
        mesh.addTriangle(v[0], v[1], v[2], n[0], n[1], n[2], v[0], v[1], v[2]);
    else if (colours)
        mesh.addColoredTriangle(v[0], v[1], v[2], v[0], v[1], v[2]);
    else if (normals)
        mesh.addTriangle(v[0], v[1], v[2], n[0], n[1], n[2]);
    else
        mesh.addTriangle(v[0], v[1], v[2]);
}

} // namespace

// The lists of the whole file. Face indices count from the start of the file and not from their
// group, so the lists live on across groups and meshes.
struct cObjMeshIO::sLists
{
    std::vector<Vector3> mPositions;
    std::vector<Vector3> mNormals;
    std::vector<Vector2> mTextureCoordinates;
    // Looked up by position index, so entry i has to belong to position i.
    std::vector<Vector3> mColours;
};

cObjMeshIO::cObjMeshIO(zopIO::cPath const& path, std::shared_ptr<zopIO::cInputStream> stream,
                       Producer producer, Progress progress)
    : cMeshIO(path, std::move(stream), std::move(producer), std::move(progress))
{
    // The stream argument has been moved into the base by now, so the read goes through mStream.
    zopIO::ByteBuffer const bytes = zopIO::readAll(*mStream);
    mText.assign(reinterpret_cast<char const*>(bytes.getData()), static_cast<size_t>(bytes.getSize()));
}

// Closes the stream only when the reader opened it; a stream handed in by the caller stays open
// for its owner.
void cObjMeshIO::finishStream()
{
    if (mStreamOpenedHere)
        mStream->close();
    if (mProgress)
        mProgress->setProgress(1.0f);
}

// Parsing fills the first 0.9 of the range and finishStream reports the final 1.0. At byte 500 of
// 1000 this gives 0.45. The test of total avoids a division by zero.
void cObjMeshIO::reportProgress(size_t position, size_t total) const
{
    if (mProgress && total > 0)
        mProgress->setProgress(0.9f * static_cast<float>(position) / static_cast<float>(total));
}

std::shared_ptr<cSeparator> cObjMeshIO::readScene(zopIO::cPath const& path,
                                                  std::shared_ptr<zopIO::cInputStream> stream,
                                                  Producer producer, Progress progress)
{
    cObjMeshIO reader(path, std::move(stream), std::move(producer), std::move(progress));
    return reader.readSceneBody();
}

// Fills the caller's mesh; the returned separator only carries the material of the library and is
// null when no library gave one.
std::shared_ptr<cSeparator> cObjMeshIO::readMesh(kwrGeometry::cTriangleMesh& mesh, zopIO::cPath const& path,
                                                 std::shared_ptr<zopIO::cInputStream> stream,
                                                 Producer producer, Progress progress)
{
    cObjMeshIO reader(path, std::move(stream), std::move(producer), std::move(progress));
    return reader.readMeshBody(mesh);
}

// Each group becomes one node with its own mesh, so it can have only one material. The file-wide
// indices are renumbered for each mesh, which then holds just the vertices its faces use.
std::shared_ptr<cSeparator> cObjMeshIO::readSceneBody()
{
    zopCore::cString objectName = baseName(mFileName);
    sLists lists;
    std::vector<std::shared_ptr<ObjGroup>> groups;
    // Replaced by each mtllib line, so groups are matched against the library read last.
    std::vector<std::shared_ptr<ObjMaterial>> materials;
    std::shared_ptr<ObjGroup> current;
    // Index maps of the current face run: list index -> mesh index.
    std::unordered_map<int64_t, uint32_t> positionMap, normalMap, textureMap;
    cLineReader reader(mText);
    sLine line;
    while (reader.next(line))
    {
        // The maps hold indices into the current mesh, and a line such as g or usemtl may switch
        // to another one. Clearing them at every line that is not a face keeps an index of one
        // mesh out of the next. The price is that a vertex used again after such a line is added
        // again.
        if (!equalsIgnoreCase(line.mKeyword, "f"))
        {
            positionMap.clear();
            normalMap.clear();
            textureMap.clear();
        }
        std::string_view const key = line.mKeyword;
        if (equalsIgnoreCase(key, "o"))
        {
            if (!line.mRest.empty())
                objectName = zopCore::cString(std::string(line.mRest));
        }
        else if (equalsIgnoreCase(key, "v"))
        {
            sWords const parts = words(line.mRest);
            std::array<float, 3> const xyz = floats(line.mRest, 3);
            lists.mPositions.push_back({xyz[0], xyz[1], xyz[2]});
            // The values after the position count as a colour only when there are at least three
            // and the first is written with a decimal point, as in "v 1 2 3 0.5 0.5 0.5".
            if (parts.size() >= 6 && parts[3].find('.') != std::string_view::npos)
                lists.mColours.push_back({toFloat(parts[3]), toFloat(parts[4]), toFloat(parts[5])});
        }
        else if (equalsIgnoreCase(key, "vt"))
        {
            std::array<float, 3> const uv = floats(line.mRest, 2);
            lists.mTextureCoordinates.push_back({uv[0], uv[1]});
        }
        else if (equalsIgnoreCase(key, "vn"))
        {
            std::array<float, 3> const n = floats(line.mRest, 3);
            lists.mNormals.push_back({n[0], n[1], n[2]});
        }
        else if (equalsIgnoreCase(key, "g"))
        {
            // The mesh is left out until a face needs it. That lets a following usemtl name this
            // group, and a group without faces yields no node.
            current = std::make_shared<ObjGroup>();
            current->mName = zopCore::cString(std::string(line.mRest));
            groups.push_back(current);
        }
        else if (equalsIgnoreCase(key, "usemtl"))
        {
            // A group that already has a mesh is closed by a change of material. With "g body",
            // "usemtl red", faces, "usemtl blue", faces, the first usemtl takes over the group of
            // the g line and the second starts a new one.
            if (!current || current->mMesh)
            {
                current = std::make_shared<ObjGroup>();
                current->mMesh = std::make_shared<kwrGeometry::cTriangleMesh>();
                groups.push_back(current);
            }
            current->mMaterialName = zopCore::cString(std::string(line.mRest));
            // Replaces the name from the g line: object "car" with material "red" gives "car:
            // red".
            current->mName = objectName + ": " + current->mMaterialName;
        }
        else if (equalsIgnoreCase(key, "mtllib"))
            materials = readLibrary(zopCore::cString(std::string(line.mRest)));
        else if (equalsIgnoreCase(key, "f"))
        {
            // Faces may come before any g or usemtl line; they go to a group without a name.
            if (!current)
            {
                current = std::make_shared<ObjGroup>();
                groups.push_back(current);
            }
            if (!current->mMesh)
                current->mMesh = std::make_shared<kwrGeometry::cTriangleMesh>();
            kwrGeometry::cTriangleMesh& mesh = *current->mMesh;
            // These depend on the lists read so far, not on the face. Once the file has given a
            // normal, every later face corner must have a normal index, and the same goes for
            // texture coordinates.
            bool const texture = !lists.mTextureCoordinates.empty();
            bool const normals = !lists.mNormals.empty();
            bool const colours = !lists.mColours.empty();
            sFace const corners = parseFace(line.mRest);
            // Maps the file indices of a corner to mesh indices, adding the entry on first use. If
            // position 41 is the first one used in an empty mesh, it becomes vertex 0 and later
            // corners of the run find it in the map.
            auto remap = [&](sCorner const& corner, uint32_t& v, uint32_t& t, uint32_t& n)
            {
                uint32_t const position = checked(corner.mVertex, lists.mPositions.size());
                auto found = positionMap.find(position);
                if (found == positionMap.end())
                {
                    found = positionMap.emplace(position, mesh.addVertex(lists.mPositions[position])).first;
                    // Added right after its vertex, so that the vertex index also serves as the
                    // colour index in addTriangle.
                    if (colours)
                        mesh.addColor(lists.mColours[checked(position, lists.mColours.size())]);
                }
                v = found->second;
                if (normals)
                {
                    uint32_t const index = checked(corner.mNormal, lists.mNormals.size());
                    auto at = normalMap.find(index);
                    if (at == normalMap.end())
                        at = normalMap.emplace(index, mesh.addNormal(lists.mNormals[index])).first;
                    n = at->second;
                }
                if (texture)
                {
                    uint32_t const index = checked(corner.mTexture, lists.mTextureCoordinates.size());
                    auto at = textureMap.find(index);
                    if (at == textureMap.end())
                        at = textureMap
                                 .emplace(index, mesh.addTextureCoordinate(lists.mTextureCoordinates[index]))
                                 .first;
                    t = at->second;
                }
            };
            // A quad is split along the diagonal from corner 0 to corner 2, and both halves keep
            // the winding of the face. A triangle uses only the first row.
            static constexpr int kTriangles[2][3] = {{0, 1, 2}, {2, 3, 0}};
            for (size_t triangle = 0; triangle < corners.size() - 2; ++triangle)
            {
                // Indices of attributes not in use stay 0; addTriangle does not pass them on.
                uint32_t v[3] = {}, t[3] = {}, n[3] = {};
                for (int k = 0; k < 3; ++k)
                    remap(corners[kTriangles[triangle][k]], v[k], t[k], n[k]);
                addTriangle(mesh, v, t, n, texture, normals, colours);
            }
        }
        reportProgress(reader.getPosition(), mText.size());
    }
    finishStream();

    // Stays null, and is returned so, when no group has a mesh.
    std::shared_ptr<cSeparator> root;
    for (auto const& group : groups)
    {
        // Materials are matched by name only now, so a usemtl line may come before the mtllib line
        // that defines it. With duplicate names the first one wins, and an unknown name leaves the
        // group without a material.
        if (!group->mMaterialName.isEmpty())
            for (auto const& material : materials)
                if (material->mName == group->mMaterialName)
                {
                    group->mMaterial = material;
                    break;
                }
        if (!group->mMesh)
            continue;
        std::shared_ptr<cTexture> const texture = group->mMaterial ? group->mMaterial->mTexture : nullptr;
        if (texture)
            group->mMesh->setColorMap(texture->getImage());
        group->mMesh->update();
        // Built after the last line, so it bears the name of the last o line, or the file name
        // when there was none.
        if (!root)
            root = std::make_shared<cSeparator>(objectName);
        auto node = texture
                        ? std::make_shared<cTriangleMeshNode>(group->mMesh, texture, nullptr, group->mName)
                        : std::make_shared<cTriangleMeshNode>(group->mMesh, group->mName);
        // The material is null when readLibrary found nothing but default values; the node then
        // keeps the material it was made with.
        if (group->mMaterial && group->mMaterial->mMaterial)
            node->setMaterialValue(*group->mMaterial->mMaterial);
        root->addNode(node);
    }
    return root;
}

// Adds everything to one mesh in file order, so a file index less one is the mesh index and no
// maps are needed. Groups, usemtl lines and vertex colours are passed over.
std::shared_ptr<cSeparator> cObjMeshIO::readMeshBody(kwrGeometry::cTriangleMesh& mesh)
{
    // Entries left over from before would shift the indices, so the mesh has to start empty.
    mesh.clear();
    // The name to fall back on; an o line with a name replaces it.
    mesh.setName(baseName(mFileName));
    std::shared_ptr<cSeparator> result;
    cLineReader reader(mText);
    sLine line;
    while (reader.next(line))
    {
        std::string_view const key = line.mKeyword;
        if (equalsIgnoreCase(key, "o"))
        {
            if (!line.mRest.empty())
                mesh.setName(zopCore::cString(std::string(line.mRest)));
        }
        else if (equalsIgnoreCase(key, "v"))
        {
            std::array<float, 3> const xyz = floats(line.mRest, 3);
            mesh.addVertex({xyz[0], xyz[1], xyz[2]});
        }
        else if (equalsIgnoreCase(key, "vt"))
        {
            std::array<float, 3> const uv = floats(line.mRest, 2);
            mesh.addTextureCoordinate({uv[0], uv[1]});
        }
        else if (equalsIgnoreCase(key, "vn"))
        {
            std::array<float, 3> const n = floats(line.mRest, 3);
            mesh.addNormal({n[0], n[1], n[2]});
        }
        else if (equalsIgnoreCase(key, "f"))
        {
            bool const texture = mesh.getTextureCoordinateCount() > 0;
            bool const normals = mesh.getNormalCount() > 0;
            sFace const corners = parseFace(line.mRest);
            static constexpr int kTriangles[2][3] = {{0, 1, 2}, {2, 3, 0}};
            for (size_t triangle = 0; triangle < corners.size() - 2; ++triangle)
            {
                uint32_t v[3] = {}, t[3] = {}, n[3] = {};
                for (int k = 0; k < 3; ++k)
                {
                    sCorner const& corner = corners[kTriangles[triangle][k]];
                    // Checked against what the mesh holds at this point, so a face can refer only
                    // to vertices on the lines above it.
                    v[k] = checked(corner.mVertex, mesh.getVertexCount());
                    if (texture)
                        t[k] = checked(corner.mTexture, mesh.getTextureCoordinateCount());
                    if (normals)
                        n[k] = checked(corner.mNormal, mesh.getNormalCount());
                }
                addTriangle(mesh, v, t, n, texture, normals, false);
            }
        }
        else if (equalsIgnoreCase(key, "mtllib"))
        {
            std::vector<std::shared_ptr<ObjMaterial>> const materials =
                readLibrary(zopCore::cString(std::string(line.mRest)));
            // Only the first material of the library is used, since the result is one mesh. Its
            // colours go into the returned separator and its texture image into the mesh. The
            // separator may be empty when the material had only default values.
            if (!materials.empty())
            {
                result = std::make_shared<cSeparator>();
                if (materials.front()->mMaterial)
                    result->addNode(materials.front()->mMaterial);
                if (materials.front()->mTexture)
                    mesh.setColorMap(materials.front()->mTexture->getImage());
            }
        }
        reportProgress(reader.getPosition(), mText.size());
    }
    finishStream();
    mesh.update();
    return result;
}

// A library that cannot be opened gives an empty list and not an error, so the geometry still
// loads without its materials.
std::vector<std::shared_ptr<cObjMeshIO::ObjMaterial>> cObjMeshIO::readLibrary(zopCore::cString const& name)
{
    std::vector<std::shared_ptr<ObjMaterial>> materials;
    std::unique_ptr<zopIO::cInputStream> stream = openRelatedFile(name);
    if (!stream)
        return materials;
    zopIO::ByteBuffer const bytes = zopIO::readAll(*stream);
    // The line views point into this local text; whatever outlives the function is copied into
    // strings first.
    std::string const text(reinterpret_cast<char const*>(bytes.getData()),
                           static_cast<size_t>(bytes.getSize()));
    cLineReader reader(text);
    sLine line;
    std::shared_ptr<ObjMaterial> current;
    auto colour = [](std::string_view rest)
    {
        std::array<float, 3> const c = floats(rest, 3);
        return zopMath::Color3<float>{c[0], c[1], c[2]};
    };
    while (reader.next(line))
    {
        // Lines before the first newmtl are skipped, as there is no material to set. Opacity and
        // transparency end in the same value: "d 0.25" and "Tr 0.75" both set 0.75, and the later
        // line wins.
        std::string_view const key = line.mKeyword;
        if (equalsIgnoreCase(key, "newmtl"))
        {
            current = std::make_shared<ObjMaterial>();
            current->mName = zopCore::cString(std::string(line.mRest));
            current->mMaterial = std::make_shared<cMaterial>(current->mName);
            materials.push_back(current);
        }
        else if (!current)
            continue;
        else if (equalsIgnoreCase(key, "map_Kd"))
            current->mTextureFileName = zopCore::cString(std::string(line.mRest));
        else if (equalsIgnoreCase(key, "Ns"))
            current->mMaterial->setShininess(floats(line.mRest, 1)[0]);
        else if (equalsIgnoreCase(key, "d"))
            current->mMaterial->setTransparency(1.0f - floats(line.mRest, 1)[0]);
        else if (equalsIgnoreCase(key, "Tr"))
            current->mMaterial->setTransparency(floats(line.mRest, 1)[0]);
        else if (equalsIgnoreCase(key, "Ka"))
            current->mMaterial->setAmbientColor(colour(line.mRest));
        else if (equalsIgnoreCase(key, "Kd"))
            current->mMaterial->setDiffuseColor(colour(line.mRest));
        else if (equalsIgnoreCase(key, "Ks"))
            current->mMaterial->setSpecularColor(colour(line.mRest));
    }
    // A material that differs in none of the five values is dropped, so users of the list must
    // test mMaterial for null. The entry itself stays, with its name for usemtl and its texture.
    cMaterial const defaults;
    for (auto const& material : materials)
    {
        cMaterial const& m = *material->mMaterial;
        if (m.getAmbientColor() == defaults.getAmbientColor() &&
            m.getDiffuseColor() == defaults.getDiffuseColor() &&
            m.getSpecularColor() == defaults.getSpecularColor() &&
            m.getShininess() == defaults.getShininess() && m.getTransparency() == defaults.getTransparency())
            material->mMaterial.reset();
        // Done after the parse, so only the last map_Kd line of a material loads a file.
        if (!material->mTextureFileName.isEmpty())
            material->mTexture = loadTexture(material->mTextureFileName);
    }
    return materials;
}

// Materials that name the same file share one texture. A file that cannot be opened gives null and
// is not remembered, so the next request tries again.
std::shared_ptr<cTexture> cObjMeshIO::loadTexture(zopCore::cString const& name)
{
    auto cached = mTextureCache.find(name);
    if (cached != mTextureCache.end())
        return cached->second;
    sTextureFile const file = openTextureFile(name);
    if (!file.mStream)
        return nullptr;
    std::shared_ptr<zopImaging::cImage> image =
        file.mReader->readImage(*file.mStream, zopImaging::cImageStreamIO::kFlipForTexture);
    auto texture = std::make_shared<cTexture>(std::move(image), zopCore::cString("Color"));
    texture->setFilename(name);
    mTextureCache.emplace(name, texture);
    return texture;
}

// Opens the file, replacing its content, and leaves the writing to the overload for streams, which
// flushes but does not close.
void cObjMeshIO::writeMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path,
                           zopCore::cString const& textureName)
{
    zopIO::cFileOutputStream stream(zopIO::cFile(path), zopIO::cFileOutputStream::kTruncate, 65536);
    writeMesh(mesh, path, stream, textureName);
    stream.close();
}

namespace
{

// A short write counts as a failure, so a truncated file does not pass for a complete one.
void writeText(zopIO::cOutputStream& stream, std::string const& text)
{
    if (stream.write(text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size()))
        throw zopCore::cExceptionBase("Error writing stream.");
}

// The arguments must match the format exactly, since snprintf cannot check them, and longer output
// is cut at 255 characters. The longest face line has nine numbers of at most 11 characters
// (32-bit int) and 12 others, 111 in all.
template <typename... Args>
std::string formatted(char const* format, Args... args)
{
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// The texture path the material library names for a base name.
std::string texturePath(std::string const& base, std::string const& name)
{
    // For the base "car", an empty name gives "car.png", "jpg" and ".jpg" both give "car.jpg", and
    // "wood.jpg" is kept as it is.
    if (name.empty())
        return base + ".png";
    size_t const dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return base + "." + name;
    if (dot == 0)
        return base + name;
    return name;
}

} // namespace

// The stream receives the OBJ text only. The path supplies the base name and the folder of the
// material library, which is written as a file of its own. Vertex colours and the texture image
// itself are not written.
void cObjMeshIO::writeMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path,
                           zopIO::cOutputStream& stream, zopCore::cString const& textureName)
{
    std::string const base = baseName(path).toStdString();
    bool const texture = mesh.hasTextureCoordinates();
    bool const normals = mesh.hasNormals();
    // The material library is referred to only when it is written, that is when
    // the mesh has a colour image to map.
    bool const library = texture && mesh.getColorMap() != nullptr;
    std::string text = "#zopGraphics::cObjMeshIO\r\n";
    if (library)
        text += "mtllib " + base + ".mtl\r\n";
    text += "o " + mesh.getName().toStdString() + "\r\n";
    for (uint32_t i = 0; i < mesh.getVertexCount(); ++i)
    {
        Vector3 const v = mesh.getVertex(i);
        text += formatted("v %.6f %.6f %.6f\r\n", v.x, v.y, v.z);
    }
    if (texture)
        for (uint32_t i = 0; i < mesh.getTextureCoordinateCount(); ++i)
        {
            Vector2 const uv = mesh.getTextureCoordinate(i);
            text += formatted("vt %.6f %.6f\r\n", uv.x, uv.y);
        }
    if (normals)
        for (Vector3 const& n : mesh.getNormals())
            text += formatted("vn %.4f %.4f %.4f\r\n", n.x, n.y, n.z);
    // The name must be the same as in the newmtl line below, because readers match the two by
    // name.
    if (library)
        text += "usemtl XXX\r\n";
    text += "s 1\r\n";
    bool const textureTriangles = mesh.getTextureTriangles().count() > 0;
    for (uint32_t t = 0; t < mesh.getTriangleCount(); ++t)
    {
        uint32_t v[3];
        mesh.getTriangle(t, v[0], v[1], v[2]);
        // Without texture triangles of their own, the texture coordinates run parallel to the
        // vertices and the vertex indices serve for both.
        kwrGeometry::cTriangleSimplex uv{v[0], v[1], v[2]};
        if (texture && textureTriangles)
            mesh.getTextureTriangle(t, uv);
        kwrGeometry::cTriangleSimplex n{v[0], v[1], v[2]};
        if (normals)
            mesh.getNormalTriangle(t, n);
        // OBJ indices start at 1, those of the mesh at 0; plus does the same for texture and
        // normal indices.
        int const a = static_cast<int>(v[0]) + 1, b = static_cast<int>(v[1]) + 1,
                  c = static_cast<int>(v[2]) + 1;
        auto plus = [](kwrGeometry::cTriangleSimplex const& s, int k)
        { return static_cast<int>(s.mIndex[k]) + 1; };
        // The slashes tell a reader which index is which: with normals but no texture the middle
        // stays empty, as in "1//1", the form parseCorner expects.
        if (texture && normals)
            text += formatted("f %d/%d/%d %d/%d/%d %d/%d/%d\r\n", a, plus(uv, 0), plus(n, 0), b, plus(uv, 1),
                              plus(n, 1), c, plus(uv, 2), plus(n, 2));
        else if (texture)
            text += formatted("f %d/%d %d/%d %d/%d\r\n", a, plus(uv, 0), b, plus(uv, 1), c, plus(uv, 2));
        else if (normals)
            text += formatted("f %d//%d %d//%d %d//%d\r\n", a, plus(n, 0), b, plus(n, 1), c, plus(n, 2));
        else
            text += formatted("f %d %d %d\r\n", a, b, c);
        // Hands over the text in blocks to bound the memory the faces take. The vertex lines above
        // are collected in full before the first block goes out.
        if (text.size() > 65536)
        {
            writeText(stream, text);
            text.clear();
        }
    }
    // Writes what is left since the last block, or the entire text when the mesh is small or has
    // no triangles.
    writeText(stream, text);
    stream.flush();
    if (!library)
        return;
    std::string const folder = zopIO::cPath(path).getParent().toString().toStdString();
    zopIO::cFileOutputStream mtl(zopIO::cFile(zopCore::cString(folder + base + ".mtl")),
                                 zopIO::cFileOutputStream::kTruncate);
    // Names the texture file and sets no colours, so readLibrary drops the default material on
    // reading this back and keeps the texture.
    writeText(mtl, "newmtl XXX\r\nmap_Kd " + texturePath(base, textureName.toStdString()) + "\r\n");
    mtl.close();
}

} // namespace zopGraphics
