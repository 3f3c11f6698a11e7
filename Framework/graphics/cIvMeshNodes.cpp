// The nodes of the Inventor-style scene files built from their attributes, in
// both forms: vertex data, index sets, textures, materials, transforms, weights
// and splines. In mesh mode the geometry goes into the caller's mesh instead.

#include "geometry/curves/cHermiteSpline.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/IvMeshReading.h"
#include "graphics/ShapeNodes.h"
#include "graphics/SplineNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cTexture.h"
#include "graphics/cVertexWeights.h"
#include "imaging/cImageStreamIO.h"
#include "io/cFilename.h"

#include <algorithm>
#include <cstring>

namespace zopGraphics
{

using namespace ivmesh;

namespace
{

// readVectors and readIndexList cast their arrays to plain float and int32_t pointers and fill
// them in one read. Any padding in these types would shift every element after the first, so a
// changed layout has to stop the build here.
static_assert(sizeof(Vector3) == 12 && sizeof(Vector2) == 8 && sizeof(kwrGeometry::cTriangleSimplex) == 12,
              "vertex and index arrays are read as blocks of 32-bit words");

// The Texture2 file name as the file means it: "*" stands for the scene's name,
// and a bare extension (with or without its dot) names the scene's own image.
zopCore::cString resolveTextureName(zopCore::cString const& name, zopCore::cString const& sceneName)
{
    // With a scene called chair, "*_n.png" becomes "chair_n.png". This test comes first, so a name
    // with a star is never taken for a bare extension.
    if (name.contains("*"))
        return name.replace("*", sceneName);
    zopIO::cFilename const file(name);
    // A name in which no extension is found is itself taken as the extension: in the scene chair,
    // "png" becomes "chair.png".
    if (file.getExtension().isEmpty())
        return sceneName + "." + name;
    if (file.getBaseName().isEmpty())
        return sceneName + "." + file.getExtension();
    return name;
}

// Strips the quotes that the text reader leaves on a string token. The size test keeps a lone
// quote from counting as both the opening and the closing one; it falls to the last line and gives
// an empty text. An opening quote without a partner is dropped alone, and unquoted text comes back
// unchanged.
std::string quotedText(zopCore::cString const& token)
{
    std::string text = token.toStdString();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text.size() >= 1 && text.front() == '"' ? text.substr(1) : text;
}

// Values of a text attribute, each list optionally in brackets.
void readTextFloats(zopIO::cTextStreamReader& reader, float* values, int count, bool tilde)
{
    // The opening bracket is remembered because the closing one is demanded only when the list was
    // opened with one; "0.8 0.8 0.8" and "[ 0.8 0.8 0.8 ]" read the same.
    bool const bracket = reader.tryCharacter('[');
    for (int i = 0; i < count; ++i)
        values[i] = reader.readFloat();
    if (bracket)
        reader.expectCharacter(']');
    // The mark is optional even where it is allowed. It has to be taken here, since the attribute
    // loop of readMaterial goes on only at an identifier and would otherwise stop in front of it.
    if (tilde)
        reader.tryCharacter('~');
}

} // namespace

// ---------------------------------------------------------------------------
// Vertex data

// Reads a float-vector attribute ("point [ x y z, … ]" or its binary block) and
// appends its values; V is a plain vector of floats (Vector2 or Vector3).
template <typename V>
void cIvMeshIO::readVectors(char const* attribute, zopCore::cArray<V>& values)
{
    constexpr int kComponents = sizeof(V) / sizeof(float);
    if (mBinaryReader)
    {
        // The word ahead of the name and the one after the values are read and dropped. Exactly
        // one attribute is read whatever they hold, and both must be consumed so that the next
        // node starts at the right word.
        mBinaryReader->readUInt32();
        expectAttribute(readBinaryString(), attribute);
        uint32_t const count = readCount(sizeof(V));
        // Values already in the array stay in front, which append mode relies on. With 100 vectors
        // held and 50 in the file, the array grows to 150 and the block lands from element 100 on.
        uint64_t const first = values.count();
        values.resize(first + count);
        if (!mBinaryReader->readFloats(reinterpret_cast<float*>(values.data() + first),
                                       static_cast<int>(count) * kComponents))
            terminatedPrematurely();
        mBinaryReader->readUInt32();
        return;
    }
    zopIO::cTextStreamReader& reader = *mTextReader;
    expectAttribute(reader.readIdentifier().toStdString(), attribute);
    reader.expectCharacter('[');
    // The body runs before any test for the end of the list, so a text list needs at least one
    // vector; an empty pair of brackets fails at the first float.
    do
    {
        float components[kComponents];
        for (float& component : components)
            component = reader.readFloat();
        V value;
        // Copying the floats as bytes lets one template serve both vector types without naming
        // their members; the loop above fixes the order in which the components are read.
        std::memcpy(&value, components, sizeof value);
        values.append(value);
    } while (continueList(reader));
    // This is the closing brace of the node, not of the list. The vector attribute must therefore
    // be the last thing in its node, and continueList has to have taken the square bracket
    // already.
    reader.expectCharacter('}');
}

// Called before a count or value is read, so data under another name is refused rather than stored
// as the expected kind.
void cIvMeshIO::expectAttribute(std::string const& name, char const* attribute) const
{
    if (!same(name, attribute))
        fail(zopCore::cString::format("Unexpected attribute '%s' encountered.", name.c_str()));
}

cIvMeshIO::NodePtr cIvMeshIO::readCoordinates(std::string const& type)
{
    // Any type other than Color and Normal is handled as coordinates, so the caller must pass only
    // vertex data types.
    bool const colours = same(type, "Color");
    bool const normals = same(type, "Normal");
    char const* const attribute = normals || colours ? "vector" : "point";
    if (!mMesh)
    {
        if (normals)
        {
            auto node = std::make_shared<cNormals>();
            readVectors(attribute, node->getNormals());
            return node;
        }
        if (colours)
        {
            auto node = std::make_shared<cVertexColors>();
            readVectors(attribute, node->getColors());
            return node;
        }
        auto node = std::make_shared<cVertexCoordinates>();
        readVectors(attribute, node->getCoordinates());
        return node;
    }
    zopCore::cArray<Vector3>& target =
        colours ? mMesh->getColors() : (normals ? mMesh->getNormals() : mMesh->getVertices());
    // Without append each array may be filled by one node only. The test looks at the content, so
    // an array the caller left filled is refused in the same way.
    if (!mAppend && !target.isEmpty())
        fail(zopCore::cString::format("Extraneous %s node encountered while reading mesh.",
                                      colours ? "Color" : (normals ? "Normal" : "Coordinate3")));
    // The base is the number of elements present before this node, so it has to be taken before
    // readVectors grows the target. readIndexedTriangleSet later adds it to the file's indices,
    // which count from 0 within their own file. Without append the target is empty here and the
    // base is 0.
    if (colours || normals)
        mNormalBase = static_cast<uint32_t>(target.count());
    else
        mVertexBase = static_cast<uint32_t>(target.count());
    readVectors(attribute, target);
    // Triangles hold 32-bit indices, and the base of a later appended node is cut to 32 bits as
    // well, so a larger count could not be addressed.
    if (target.count() > UINT32_MAX)
        fail("Index outside of array bounds");
    return nullptr;
}

cIvMeshIO::NodePtr cIvMeshIO::readTextureCoordinates()
{
    if (!mMesh)
    {
        auto node = std::make_shared<cTextureCoordinates>();
        readVectors("point", node->getTextureCoordinates());
        return node;
    }
    // Append makes no exception here, unlike in readCoordinates: texture coordinates go only into
    // an empty array. That is why the texture indices need no base of their own.
    if (!mMesh->getTextureCoordinates().isEmpty())
        fail("Extraneous TextureCoordinate2 node encountered while reading mesh.");
    readVectors("point", mMesh->getTextureCoordinates());
    return nullptr;
}

// ---------------------------------------------------------------------------
// Index sets

cIvMeshIO::NodePtr cIvMeshIO::readIndexedTriangleSet(bool strip)
{
    std::shared_ptr<cIndexedTriangleSet> node;
    if (!mMesh)
        node = std::make_shared<cIndexedTriangleSet>();
    // Shared by both forms, which differ only in how they find the next name. It picks the target
    // list from the name and leaves the values to readIndexList.
    auto readAttribute = [&](std::string const& name)
    {
        bool const coord = same(name, "coordIndex");
        bool const normal = same(name, "normalIndex");
        if (!coord && !normal && !same(name, "textureCoordIndex"))
            fail(zopCore::cString::format("Unexpected attribute '%s' encountered.", name.c_str()));
        // In scene mode each node keeps its own lists, so the indices stay as the file has them
        // and the base is 0.
        if (node)
        {
            Triangles& target = coord ? node->getCoordIndex()
                                      : (normal ? node->getNormalIndex() : node->getTextureCoordIndex());
            return readIndexList(target, strip, 0);
        }
        Triangles& target = coord ? mMesh->getTriangles()
                                  : (normal ? mMesh->getNormalTriangles() : mMesh->getTextureTriangles());
        // Append lets the coordinate and normal lists grow, but a second texture index list is
        // refused in either mode, matching the rule for texture coordinates.
        if (!target.isEmpty() && (!mAppend || (!coord && !normal)))
            fail(zopCore::cString::format(
                "Extraneous IndexedTriangleSet/%s attribute encountered while reading mesh.",
                coord ? "coordIndex" : (normal ? "normalIndex" : "textureCoordIndex")));
        // With 8 vertices in the mesh before the file's coordinate node, the triangle 0, 1, 2 is
        // stored as 8, 9, 10. The coordinate and normal nodes must come before the index set,
        // because they set these bases.
        readIndexList(target, strip, coord ? mVertexBase : (normal ? mNormalBase : 0));
    };
    if (mBinaryReader)
    {
        uint32_t const fields = mBinaryReader->readUInt32();
        for (uint32_t i = 0; i < fields; ++i)
            readAttribute(readBinaryString());
        return node;
    }
    zopIO::cTextStreamReader& reader = *mTextReader;
    // The loop may run zero times, so a set without attributes is valid. In mesh mode the returned
    // node is empty, as the lists went into the mesh.
    while (reader.getTokenType() == zopIO::cTextStreamReader::kIdentifier)
        readAttribute(reader.readIdentifier().toStdString());
    reader.expectCharacter('}');
    return node;
}

void cIvMeshIO::readIndexList(Triangles& triangles, bool strip, uint32_t base)
{
    // In a strip list each triangle takes four values, of which the fourth is read and dropped; a
    // plain list has three per triangle.
    int const group = strip ? 4 : 3;
    if (mBinaryReader)
    {
        uint32_t const values = readCount(4);
        // The division rounds down: 14 values of a strip list make 3 triangles and leave 2 values
        // over, which the loop further down consumes.
        uint32_t const count = values / group;
        uint64_t const first = triangles.count();
        triangles.resize(first + count);
        // The whole list can be read in one block only when the file's layout equals that of the
        // array: no fourth value to drop, no base to add and no values left over. Otherwise each
        // triangle is read and converted on its own.
        if (!strip && base == 0 && values % 3 == 0)
        {
            if (!mBinaryReader->readInt32s(reinterpret_cast<int32_t*>(triangles.data() + first),
                                           static_cast<int>(values)))
                terminatedPrematurely();
        }
        else
        {
            uint32_t index[4];
            for (uint32_t t = 0; t < count; ++t)
            {
                if (!mBinaryReader->readInt32s(reinterpret_cast<int32_t*>(index), group))
                    terminatedPrematurely();
                triangles[first + t] = {index[0] + base, index[1] + base, index[2] + base};
            }
            // Values that do not fill a triangle are still taken from the stream. Left there, they
            // would be read as the closing word and then as the name of the next field.
            for (uint32_t rest = values % group; rest > 0; --rest)
                mBinaryReader->readUInt32();
        }
        mBinaryReader->readUInt32();
        return;
    }
    zopIO::cTextStreamReader& reader = *mTextReader;
    reader.expectCharacter('[');
    do
    {
        uint32_t index[3];
        for (int k = 0; k < 3; ++k)
        {
            if (k > 0)
                reader.expectCharacter(',');
            index[k] = static_cast<uint32_t>(reader.readInteger()) + base;
        }
        // The list "0, 1, 2, -1, 2, 1, 3, -1" gives the triangles 0, 1, 2 and 2, 1, 3. The fourth
        // value must be present but is not checked, and no base is added to it.
        if (strip)
        {
            reader.expectCharacter(',');
            reader.readInteger();
        }
        triangles.append({index[0], index[1], index[2]});
    } while (continueList(reader));
}

// ---------------------------------------------------------------------------
// Textures

cIvMeshIO::NodePtr cIvMeshIO::readTexture()
{
    auto texture = std::make_shared<cTexture>();
    // A flag is needed because the file name cannot tell: readEmbeddedImage sets one itself, and a
    // filename attribute after the image replaces it.
    bool embedded = false;
    auto readAttribute = [&](std::string const& name)
    {
        if (same(name, "image"))
        {
            readEmbeddedImage(*texture);
            embedded = true;
        }
        else
            readTextureAttribute(*texture, name);
    };
    if (mBinaryReader)
    {
        uint32_t const fields = mBinaryReader->readUInt32();
        for (uint32_t i = 0; i < fields; ++i)
        {
            readAttribute(readBinaryString());
            // The closing word of each field is read here, since neither readTextureAttribute nor
            // readEmbeddedImage takes it. The material and transform readers do this inside their
            // attribute functions instead.
            mBinaryReader->readUInt32();
        }
    }
    else
    {
        zopIO::cTextStreamReader& reader = *mTextReader;
        while (reader.getTokenType() == zopIO::cTextStreamReader::kIdentifier)
            readAttribute(reader.readIdentifier().toStdString());
        reader.expectCharacter('}');
    }
    // An embedded image is the texture's image whatever file name follows it;
    // no file is loaded for it.
    if (!embedded)
    {
        if (texture->getFilename().isEmpty())
            return nullptr;
        loadTextureFile(*texture);
    }
    // A texture file that could not be opened leaves no image, and an embedded image without
    // pixels has width 0. Both drop the node without an error, so the rest of the scene still
    // loads.
    if (!texture->getImage() || texture->getImage()->getWidth() == 0)
        return nullptr;
    if (!mMesh)
        return texture;
    bool const normalMap = texture->isNormalMap();
    // The mesh takes one colour map and one normal map. A second of the same kind is refused even
    // in append mode, and so is one that meets a map the caller had already set.
    if (normalMap ? mMesh->getNormalMap() != nullptr : mMesh->getColorMap() != nullptr)
        fail(zopCore::cString::format("Extraneous Texture2/usage:%s node encountered while reading mesh.",
                                      normalMap ? "normal" : "color"));
    // Only the image reaches the mesh; the file name and the filters go away with the texture
    // object.
    if (normalMap)
        mMesh->setNormalMap(texture->getImage());
    else
        mMesh->setColorMap(texture->getImage());
    return nullptr;
}

void cIvMeshIO::readTextureAttribute(cTexture& texture, std::string const& attribute)
{
    bool const filename = same(attribute, "filename");
    bool const usage = same(attribute, "usage");
    bool const minify = same(attribute, "minFilter");
    bool const mipmap = same(attribute, "minMipFilter");
    bool const magnify = same(attribute, "magFilter");
    // Checked before the value is read, and it also lets the last branch below stand for magFilter
    // without another test.
    if (!filename && !usage && !minify && !mipmap && !magnify)
        failAttribute("Unrecognized Texture attribute '%s'", attribute);
    std::string value;
    if (mBinaryReader)
        value = readBinaryString();
    else
    {
        zopIO::cTextStreamReader& reader = *mTextReader;
        bool const bracket = reader.tryCharacter('[');
        // In text form only the file name may be a quoted string or a bare word; the other values
        // must be identifiers. The binary form stores all of them as strings.
        if (!filename)
            value = reader.readIdentifier().toStdString();
        else if (reader.getTokenType() == zopIO::cTextStreamReader::kString)
            value = quotedText(reader.readString());
        else
            value = reader.readWord().toStdString();
        if (bracket)
            reader.expectCharacter(']');
    }
    // Any word other than linear selects nearest, so an unknown filter is accepted. Usage works
    // alike: all but normal means a colour texture.
    int const filter = same(value, "linear") ? cTexture::kLinear : cTexture::kNearest;
    if (filename)
        texture.setFilename(zopCore::cString(value));
    else if (usage)
        texture.setNormalMap(same(value, "normal"));
    else if (minify)
        texture.setMinifyFilter(filter);
    else if (mipmap)
        texture.setMipmapFilter(filter);
    else
        texture.setMagnifyFilter(filter);
}

void cIvMeshIO::readEmbeddedImage(cTexture& texture)
{
    uint32_t width = 0, height = 0, components = 0;
    bool bracket = false;
    if (mBinaryReader)
    {
        width = mBinaryReader->readUInt32();
        height = mBinaryReader->readUInt32();
        components = mBinaryReader->readUInt32();
    }
    else
    {
        bracket = mTextReader->tryCharacter('[');
        width = static_cast<uint32_t>(mTextReader->readInteger());
        height = static_cast<uint32_t>(mTextReader->readInteger());
        components = static_cast<uint32_t>(mTextReader->readInteger());
    }
    // The count must be settled before it is used below: it picks the entry of the colour space
    // table, sizes the shifts and bounds the writes into the four-byte pixel buffer.
    if (components < 1 || components > 4)
        fail("Number of channels must be between 1 and 4");
    // Every pixel takes at least one word (binary) or two characters (text) of
    // what remains, so no size can ask for more memory than the file could fill.
    uint64_t const pixels = static_cast<uint64_t>(width) * height;
    // A negative answer from the stream counts as nothing left; converted directly to unsigned it
    // would look like an enormous remainder.
    uint64_t const remaining = static_cast<uint64_t>(std::max<int64_t>(0, mStream->available()));
    if (mBinaryReader ? pixels * 4 > remaining : pixels > remaining / 2 + 8192)
        terminatedPrematurely();
    // An image without pixels has no rows to read either.
    if (pixels == 0)
        width = height = 0;
    static zopImaging::ColorSpace const spaces[] = {zopImaging::kColorSpaceG, zopImaging::kColorSpaceGA,
                                                    zopImaging::kColorSpaceRGB, zopImaging::kColorSpaceRGBA};
    auto image = std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{width, height},
                                                      spaces[components - 1], zopImaging::kComponentUInt8);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint32_t value = 0;
            if (mBinaryReader)
                value = mBinaryReader->readUInt32();
            else if (mTextReader->getTokenType() == zopIO::cTextStreamReader::kHex)
                value = mTextReader->readHex();
            else
                value = static_cast<uint32_t>(mTextReader->readInteger());
            unsigned char bytes[4];
            // The first component sits in the highest of the used bytes. With three components
            // 0xFF8000 gives 255, 128, 0; with one component only the lowest byte counts. Bits
            // above the used bytes are ignored.
            for (uint32_t k = 0; k < components; ++k)
                bytes[k] = static_cast<unsigned char>(value >> (8 * (components - 1 - k)));
            image->setPixel(x, y, bytes);
        }
    if (bracket)
        mTextReader->expectCharacter(']');
    texture.setFilename("embedded");
    texture.setImage(std::move(image));
}

void cIvMeshIO::loadTextureFile(cTexture& texture)
{
    // The scene's base name stands in for the star or the missing part of the texture's name, so
    // renaming a scene file also changes which image such a name finds.
    zopCore::cString const sceneName = zopIO::cFilename(mFileName).getBaseName();
    zopCore::cString const name = resolveTextureName(texture.getFilename(), sceneName);
    sTextureFile const file = openTextureFile(name);
    // Not an error: the texture stays without an image, and readTexture then leaves the node out.
    if (!file.mStream)
        return;
    raiseBuffer(*file.mStream);
    std::shared_ptr<zopImaging::cImage> image =
        file.mReader->readImage(*file.mStream, zopImaging::cImageStreamIO::kFlipForTexture);
    file.mStream->close();
    texture.setImage(std::move(image));
    // A name the texture already has is kept. Otherwise it gets the resolved name, while the file
    // name stays as the scene file wrote it, for example "*.png".
    if (texture.getName().isEmpty())
        texture.setName(name);
}

// ---------------------------------------------------------------------------
// Materials and transforms

cIvMeshIO::NodePtr cIvMeshIO::readMaterial()
{
    auto material = std::make_shared<cMaterial>();
    auto readAttribute = [&](std::string const& name)
    {
        // The order is part of the logic: the position found here selects the setter in the
        // switch, and the first four entries take three values while the last two take one. A new
        // attribute needs all of these changed together.
        static char const* const names[] = {"ambientColor",  "diffuseColor", "specularColor",
                                            "emissiveColor", "shininess",    "transparency"};
        int which = 0;
        while (which < 6 && !same(name, names[which]))
            ++which;
        if (which == 6)
            failAttribute("Unrecognized Material attribute '%s'", name);
        int const count = which < 4 ? 3 : 1;
        float values[3] = {0, 0, 0};
        if (mBinaryReader)
        {
            // Each binary material field has a word ahead of its values as well as one after them,
            // and both are dropped. Transform fields have only the one after.
            mBinaryReader->readUInt32();
            if (!mBinaryReader->readFloats(values, count))
                terminatedPrematurely();
            mBinaryReader->readUInt32();
        }
        else
            readTextFloats(*mTextReader, values, count, true);
        // For shininess and transparency the value is in the first component and the other two
        // stay 0; those cases use values[0] and ignore the colour.
        zopMath::Color3<float> const colour{values[0], values[1], values[2]};
        switch (which)
        {
        case 0:
            return material->setAmbientColor(colour);
        case 1:
            return material->setDiffuseColor(colour);
        case 2:
            return material->setSpecularColor(colour);
        case 3:
            return material->setEmissiveColor(colour);
        case 4:
            return material->setShininess(values[0]);
        default:
            return material->setTransparency(values[0]);
        }
    };
    if (mBinaryReader)
    {
        uint32_t const fields = mBinaryReader->readUInt32();
        for (uint32_t i = 0; i < fields; ++i)
            readAttribute(readBinaryString());
        return material;
    }
    while (mTextReader->getTokenType() == zopIO::cTextStreamReader::kIdentifier)
        readAttribute(mTextReader->readIdentifier().toStdString());
    mTextReader->expectCharacter('}');
    return material;
}

cIvMeshIO::NodePtr cIvMeshIO::readTransform()
{
    auto transform = std::make_shared<cTransform>();
    auto readAttribute = [&](std::string const& name)
    {
        static char const* const names[] = {"rotation", "translation", "center", "scaleFactor",
                                            "scaleOrientation"};
        int which = 0;
        while (which < 5 && !same(name, names[which]))
            ++which;
        if (which == 5)
            failAttribute("Unrecognized Transform attribute '%s'", name);
        // Positions 0 and 4, the two rotations, take a vector and a fourth number: "rotation 0 1 0
        // 1.57" passes the vector 0, 1, 0 and 1.57 to setRotation. The others take three values,
        // and v[3] stays 0.
        int const count = which == 0 || which == 4 ? 4 : 3;
        float v[4] = {0, 0, 0, 0};
        if (mBinaryReader)
        {
            if (!mBinaryReader->readFloats(v, count))
                terminatedPrematurely();
            // One closing word follows the values. Skipping it keeps the next readBinaryString at
            // the start of a name.
            mBinaryReader->readUInt32();
        }
        else
            readTextFloats(*mTextReader, v, count, false);
        Vector3 const vector{v[0], v[1], v[2]};
        switch (which)
        {
        case 0:
            return transform->setRotation(vector, v[3]);
        case 1:
            return transform->setTranslation(vector);
        case 2:
            return transform->setCenter(vector);
        case 3:
            return transform->setScaleFactor(vector);
        default:
            return transform->setScaleOrientation(vector, v[3]);
        }
    };
    if (mBinaryReader)
    {
        uint32_t const fields = mBinaryReader->readUInt32();
        for (uint32_t i = 0; i < fields; ++i)
            readAttribute(readBinaryString());
        return transform;
    }
    while (mTextReader->getTokenType() == zopIO::cTextStreamReader::kIdentifier)
        readAttribute(mTextReader->readIdentifier().toStdString());
    mTextReader->expectCharacter('}');
    return transform;
}

// ---------------------------------------------------------------------------
// Weights and splines (text only: the binary form has none)

cIvMeshIO::NodePtr cIvMeshIO::readWeights()
{
    // The text reader is used without a test, so this and readHermiteSpline may be called only
    // while reading the text form.
    zopIO::cTextStreamReader& reader = *mTextReader;
    auto node = std::make_shared<cVertexWeights>(zopCore::cString());
    auto& weights = node->getWeights();
    while (reader.getTokenType() == zopIO::cTextStreamReader::kIdentifier)
    {
        // Other identifiers are passed over one at a time instead of being refused as in the other
        // nodes. If a number or bracket follows such a word, the loop ends and the missing closing
        // brace is reported.
        if (!same(reader.readIdentifier().toStdString(), "value"))
            continue;
        reader.expectCharacter('[');
        do
        {
            // Index and weight stand side by side with no comma between them; commas separate the
            // pairs. From "3 0.5, 3 0.2" index 3 keeps 0.5.
            auto const index = static_cast<unsigned int>(reader.readInteger());
            float const weight = reader.readFloat();
            // The first weight of an index wins.
            if (!weights.contains(index))
                weights.insert(index, weight);
        } while (continueList(reader));
    }
    reader.expectCharacter('}');
    return node;
}

cIvMeshIO::NodePtr cIvMeshIO::readHermiteSpline()
{
    zopIO::cTextStreamReader& reader = *mTextReader;
    auto spline = std::make_shared<zopMath::cHermiteSpline<Vector3>>();
    // The node gets the spline while it is still empty, and the points are added through the
    // shared pointer afterwards, so both must go on referring to the same object.
    auto node = std::make_shared<cVertexSpline>(spline, zopCore::cString());
    auto readVector = [&]
    {
        // The order in which C++ evaluates function arguments is not fixed in general, so x and y
        // are read in statements of their own. Three reads inside one argument list could swap the
        // components.
        float const x = reader.readFloat();
        float const y = reader.readFloat();
        return Vector3(x, y, reader.readFloat());
    };
    while (reader.getTokenType() == zopIO::cTextStreamReader::kIdentifier)
    {
        std::string const name = reader.readIdentifier().toStdString();
        if (same(name, "pointsPerSegment"))
        {
            node->setPointsPerSegment(reader.readInteger());
            continue;
        }
        if (!same(name, "point"))
            failAttribute("HermiteSpline attribute '%s'", name);
        reader.expectCharacter('[');
        do
        {
            // Each control point is two vectors with a comma between them: "0 0 0, 1 0 0, 5 0 0, 1
            // 0 0" makes two control points. An odd number of vectors fails, because the comma
            // after the last one is missing. A further point attribute adds to the same spline.
            Vector3 const point = readVector();
            reader.expectCharacter(',');
            spline->addControlPoint(point, readVector());
        } while (continueList(reader));
    }
    reader.expectCharacter('}');
    return node;
}

} // namespace zopGraphics
