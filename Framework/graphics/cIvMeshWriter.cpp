// The Inventor-style scene writer: text and binary forms of the nodes the reader
// reads back, and of single meshes.

#include "core/cExceptionBase.h"
#include "geometry/curves/cHermiteSpline.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/NodeType.h"
#include "graphics/ShapeNodes.h"
#include "graphics/SplineNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cTexture.h"
#include "graphics/cTriangleMeshNode.h"
#include "io/cFileOutputStream.h"
#include "io/cFilename.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace zopGraphics
{
namespace
{

using Vector3 = zopMath::Vector3<float>;
using Triangles = zopCore::cArray<kwrGeometry::cTriangleSimplex>;

// Only index 0 of a triangle is compared with this value. A match keeps the triangle out of the
// index counts and the rows alike, and its slot still takes up a position in the array.
constexpr uint32_t kDeleted = 0xFFFFFFFFu;
// Bytes of buffering given to a stream that supports it. A stream whose buffer is already this
// large or larger keeps its own.
constexpr int kStreamBuffer = 65536;

[[noreturn]] void fail(zopCore::cString const& message)
{
    throw zopCore::cExceptionBase(message);
}

// checkWritable, writtenChildCount and writeNode all decide by this list, so a type missing here
// is dropped together with its whole subtree. A type added here also needs a case in
// writeTypedNode, whose default branch casts the node to cTriangleMeshNode.
bool isWrittenType(int type)
{
    switch (type)
    {
    case kVertexSplineNode:
    case kMaterialNode:
    case kIndexedTriangleSetNode:
    case kNormalsNode:
    case kSeparatorNode:
    case kTextureNode:
    case kTextureCoordinatesNode:
    case kTransformNode:
    case kTriangleMeshNode:
    case kVertexColorsNode:
    case kVertexCoordinatesNode:
        return true;
    default:
        return false;
    }
}

// Only groups hold children in a scene file; a child under another node would
// be read as one of its attributes. The binary form has no enabled flag. Checked
// before anything is written.
void checkWritable(cNode const& node, bool binary)
{
    // Nothing below such a node is written, so its children need no check either.
    if (!isWrittenType(node.getType()))
        return;
    if (binary && !node.isEnabled())
        fail(zopCore::cString::format("A disabled %s node cannot be written to a binary scene file.",
                                      cNode::getTypeName(node.getType()).toUTF8()));
    if (node.getType() == kVertexSplineNode)
    {
        // writeSpline prints through mTextWriter alone, which is null in binary mode.
        if (binary)
            fail("HermiteSpline nodes cannot be written to a binary scene file.");
        // The cast also yields null for a node without a spline. writeSpline relies on this result
        // when it dereferences the pointer and casts it statically.
        if (!std::dynamic_pointer_cast<zopMath::cHermiteSpline<Vector3>>(
                static_cast<cVertexSpline const&>(node).getVertexSpline()))
            fail("Only Hermite vertex splines can be written to a scene file.");
    }
    // A mesh node counts as a group because it is written as a separator, which its children then
    // join.
    bool const group = node.getType() == kSeparatorNode || node.getType() == kTriangleMeshNode;
    for (auto const& child : node.getNodes())
    {
        // Children of unwritten types are tolerated under any node, since they leave no trace in
        // the output.
        if (!group && isWrittenType(child->getType()))
            fail(zopCore::cString::format("A %s node with child nodes cannot be written to a scene file.",
                                          cNode::getTypeName(node.getType()).toUTF8()));
        checkWritable(*child, binary);
    }
}

// This number goes into the binary separator header, so it must equal the number of direct
// children that writeNode really emits. With three children, one of them of an unlisted type, the
// result is 2.
uint32_t writtenChildCount(cNode const& node)
{
    uint32_t count = 0;
    for (auto const& child : node.getNodes())
        count += isWrittenType(child->getType()) ? 1 : 0;
    return count;
}

// A DEF name the text reader takes back: an identifier or an integer. Other
// characters become "_", and a name that starts with neither a letter nor a
// digit gets a leading "N".
std::string textName(zopCore::cString const& name)
{
    std::string text = name.toStdString();
    // An all-digit name such as "42" passes unchanged. Digits mixed with other characters take the
    // path below: "7 up" becomes "7_up" and then "N7_up".
    bool const digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        return text;
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            c = '_';
    // The test for empty text protects front(), and an empty name comes back empty. writeHeader
    // avoids that case by leaving DEF out for unnamed nodes.
    if (!text.empty() && !std::isalpha(static_cast<unsigned char>(text.front())))
        text.insert(text.begin(), 'N');
    return text;
}

uint32_t activeTriangles(Triangles const& triangles)
{
    uint32_t count = 0;
    for (auto const& t : triangles)
        count += t[0] != kDeleted ? 1 : 0;
    return count;
}

// The axis and angle of a rotation; the axis stays as it is when it has no length.
void axisAngle(zopMath::QuaternionT<float> const& q, float values[4])
{
    // The vector part of a unit quaternion is the axis times sin(angle/2) and w is cos(angle/2),
    // so its length s is the sine of the half angle.
    float const s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // NaN compares unequal to 0, so it needs a test of its own. An identity rotation has s = 0 and
    // gives axis 0 0 0 with angle 0.
    bool const scale = s != 0 && !std::isnan(s);
    values[0] = scale ? q.x / s : q.x;
    values[1] = scale ? q.y / s : q.y;
    values[2] = scale ? q.z / s : q.z;
    // Because atan2 depends only on the ratio of s to w, a quaternion that is not quite unit
    // length still gives the right angle. For a quarter turn about z, z = w = 0.7071, so s =
    // 0.7071, the axis is 0 0 1 and the angle is 2 * 0.7854 = 1.5708 radians.
    values[3] = 2 * std::atan2(s, q.w);
}

// The embedded form of an image: 8-bit grey, grey-alpha, RGB or RGBA.
int embeddedComponents(zopImaging::cImage const& image)
{
    // A result of 0 means that the image cannot be embedded, and writeTexture turns it into an
    // exception.
    if (image.getComponentType() != zopImaging::kComponentUInt8)
        return 0;
    switch (image.getColorSpace())
    {
    case zopImaging::kColorSpaceG:
        return 1;
    case zopImaging::kColorSpaceGA:
        return 2;
    case zopImaging::kColorSpaceRGB:
        return 3;
    case zopImaging::kColorSpaceRGBA:
        return 4;
    default:
        return 0;
    }
}

uint32_t pixelValue(zopImaging::cImage const& image, unsigned x, unsigned y, int components)
{
    // Four bytes are enough because embeddedComponents accepts only 8-bit images with at most four
    // components.
    unsigned char bytes[4] = {0, 0, 0, 0};
    image.getPixel(x, y, bytes);
    uint32_t value = 0;
    // The first component ends up in the highest used byte: RGB bytes 12, 34, 56 (hex) give
    // 0x123456, and a grey byte 80 gives 0x80.
    for (int k = 0; k < components; ++k)
        value = value << 8 | bytes[k];
    return value;
}

} // namespace

// ---------------------------------------------------------------------------
// Output context and primitives

cIvMeshIO::cIvMeshIO(std::shared_ptr<zopIO::cOutputStream> stream, bool binary)
{
    // Exactly one of mBinaryOutput and mTextWriter is set below, and the writing methods choose
    // their form by testing which one it is.
    if (!stream)
        fail("Stream must not be null.");
    // The buffer size is settled before the first byte goes out. Streams that are not bufferable
    // are used as they are.
    if (auto* bufferable = dynamic_cast<zopIO::cBufferableOutputStream*>(stream.get()))
        if (bufferable->getBufferSize() <= kStreamBuffer - 1)
            bufferable->setBufferSize(kStreamBuffer);
    if (binary)
    {
        mBinaryOutput = std::move(stream);
        static char const header[] = "#Inventor V3.0 binary\n";
        // sizeof counts the terminating zero, so 1 is taken off and 22 bytes are written. Unlike
        // the strings that follow, this line has neither a length word nor padding.
        if (mBinaryOutput->write(header, sizeof header - 1) != static_cast<int>(sizeof header - 1))
            fail("The scene file could not be written.");
    }
    else
    {
        mTextWriter = std::make_shared<zopIO::cTextStreamWriter>(stream);
        mTextWriter->printf("#Inventor V3.0 ascii\r\n");
    }
}

// Words are copied straight from memory, so they go out in the byte order of the machine. A short
// write counts as a failure.
void cIvMeshIO::writeWords(std::initializer_list<uint32_t> words)
{
    for (uint32_t word : words)
        if (mBinaryOutput->write(&word, 4) != 4)
            fail("The scene file could not be written.");
}

// The count is in 4-byte words, not bytes, which lets floats and indices share this method. A
// count of 0 writes nothing and does not touch the pointer.
void cIvMeshIO::writeBlock(void const* words, size_t count)
{
    auto const* bytes = static_cast<unsigned char const*>(words);
    size_t left = count * 4;
    while (left > 0)
    {
        // write takes an int length, so a larger block is split into pieces of at most 2^30 bytes.
        // That size is a multiple of 4, so no word is cut in two.
        int const piece = static_cast<int>(std::min<size_t>(left, 1u << 30));
        if (mBinaryOutput->write(bytes, piece) != piece)
            fail("The scene file could not be written.");
        bytes += piece;
        left -= piece;
    }
}

// The length word holds the unpadded size, and zeros then fill the last word. "DEF" is 3, three
// characters and one zero; "point" is 5, five characters and three zeros.
void cIvMeshIO::writeBinaryString(std::string const& text)
{
    writeWords({static_cast<uint32_t>(text.size())});
    static char const zeros[4] = {0, 0, 0, 0};
    // The outer % 4 turns a padding of 4 into 0 for text whose length is already a multiple of 4.
    int const padding = static_cast<int>((4 - text.size() % 4) % 4);
    if (mBinaryOutput->write(text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size()) ||
        mBinaryOutput->write(zeros, padding) != padding)
        fail("The scene file could not be written.");
}

// In text form this leaves a brace open, so each call needs a matching writeCloseBrace once the
// node's fields and children are done.
void cIvMeshIO::writeHeader(cNode const& node, char const* type)
{
    zopCore::cString const name = node.getName();
    if (mBinaryOutput)
    {
        // The binary form keeps the name as it is, because its length is stored in front. The text
        // form has to pass it through textName.
        if (!name.isEmpty())
        {
            writeBinaryString("DEF");
            writeBinaryString(name.toStdString());
        }
        writeBinaryString(type);
        return;
    }
    if (name.isEmpty())
        mTextWriter->printf("%s%s {\r\n", mIndent.c_str(), type);
    else
        mTextWriter->printf("%sDEF %s %s {\r\n", mIndent.c_str(), textName(name).c_str(), type);
    // Enabled is the silent case: the line appears only for disabled nodes, which checkWritable
    // has ruled out for binary scenes.
    if (!node.isEnabled())
        mTextWriter->printf("%s\tenabled false\r\n", mIndent.c_str());
}

// Callers may use this in either mode. Binary output has no closing mark, as its nodes are
// delimited by the counts written ahead of their content.
void cIvMeshIO::writeCloseBrace()
{
    if (mTextWriter)
        mTextWriter->printf("%s}\r\n", mIndent.c_str());
}

// An empty list has no text form: the node is written without it and reads
// back empty.
template <typename V>
void cIvMeshIO::writeVectors(char const* name, zopCore::cArray<V> const& values)
{
    // V must consist of nothing but packed floats, because its size sets the component count and
    // the binary branch writes the array's memory directly.
    constexpr int kComponents = sizeof(V) / sizeof(float);
    if (mBinaryOutput)
    {
        // The second word is the number of fields that follow, here one. Unlike the text branch,
        // this one writes an empty list too, with a count of 0.
        writeWords({0, 1});
        writeBinaryString(name);
        // The count is in vectors while the block is in floats: two 3D points give a count of 2
        // followed by 6 words.
        writeWords({static_cast<uint32_t>(values.count())});
        writeBlock(values.data(), values.count() * kComponents);
        writeWords({0});
        return;
    }
    if (values.isEmpty())
        return;
    char const* const indent = mIndent.c_str();
    mTextWriter->printf("%s %s [\r\n", indent, name);
    for (auto const& value : values)
    {
        float components[kComponents];
        // Copying the bytes out gives indexed access to the components whatever member names V
        // uses.
        std::memcpy(components, &value, sizeof components);
        mTextWriter->printf("%s\t%.6g", indent, components[0]);
        for (int i = 1; i < kComponents; ++i)
            mTextWriter->printf(" %.6g", components[i]);
        mTextWriter->printf(",\r\n");
    }
    mTextWriter->printf("%s ]\r\n", indent);
}

// coord decides which rows are written and values supplies their content, so each normal or
// texture row stays paired with its coordinate row. If the second of three triangles is deleted,
// rows 0 and 2 of values are written.
void cIvMeshIO::writeIndexRows(char const* name, Triangles const& coord, Triangles const& values)
{
    // The loops index values by positions in coord, so a shorter list would be read past its end.
    // Surplus entries in a longer list are ignored.
    if (values.count() < coord.count())
        fail(zopCore::cString::format("The %s list is shorter than the coordIndex list.", name));
    uint32_t const count = activeTriangles(coord);
    if (mBinaryOutput)
    {
        writeBinaryString(name);
        // Binary counts single indices rather than triangles, so two active triangles give 6. The
        // count comes first, which is why deleted triangles are counted out beforehand.
        writeWords({count * 3});
        std::vector<uint32_t> words;
        words.reserve(static_cast<size_t>(count) * 3);
        for (uint64_t t = 0; t < coord.count(); ++t)
            if (coord[t][0] != kDeleted)
                words.insert(words.end(), {values[t][0], values[t][1], values[t][2]});
        writeBlock(words.data(), words.size());
        writeWords({0});
        return;
    }
    char const* const indent = mIndent.c_str();
    mTextWriter->printf("%s %s [\r\n", indent, name);
    // The values are printed as signed numbers, so an index of 0xFFFFFFFF inside a kept row
    // appears as -1.
    for (uint64_t t = 0; t < coord.count(); ++t)
        if (coord[t][0] != kDeleted)
            mTextWriter->printf("%s\t%d, %d, %d,\r\n", indent, static_cast<int>(values[t][0]),
                                static_cast<int>(values[t][1]), static_cast<int>(values[t][2]));
    mTextWriter->printf("%s ]\r\n", indent);
}

void cIvMeshIO::writeIndexLists(Triangles const& coord, Triangles const& normal, Triangles const& texture)
{
    // The field count has to match the writeIndexRows calls below: 1 for coordinates alone, up to
    // 3 with normals and texture. When no triangle is active, text omits the lists altogether,
    // whereas binary still writes them with a count of 0.
    if (mBinaryOutput)
        writeWords({0, 1 + (normal.isEmpty() ? 0u : 1u) + (texture.isEmpty() ? 0u : 1u)});
    else if (activeTriangles(coord) == 0)
        return;
    // Passing coord twice makes it both the filter and the source of the rows.
    writeIndexRows("coordIndex", coord, coord);
    if (!normal.isEmpty())
        writeIndexRows("normalIndex", coord, normal);
    if (!texture.isEmpty())
        writeIndexRows("textureCoordIndex", coord, texture);
}

// ---------------------------------------------------------------------------
// Nodes

void cIvMeshIO::writeNode(cNode const& node)
{
    // Both outputs are null on an instance that was not built by the stream constructor above.
    if (!mTextWriter && !mBinaryOutput)
        fail("cIvMeshIO instance was not created for output.");
    if (!isWrittenType(node.getType()))
        return;
    // The node's header and fields come first, then its children, then the closing brace.
    // writeTypedNode must therefore leave its outermost node open.
    writeTypedNode(node);
    // The indent grows only after writeTypedNode has returned, so the c_str() pointers to mIndent
    // held by the field writers stay valid while they are in use.
    std::string const indent = mIndent;
    mIndent += '\t';
    for (auto const& child : node.getNodes())
        writeNode(*child);
    mIndent = indent;
    writeCloseBrace();
}

// Expects a type accepted by isWrittenType, since the static casts trust getType(). Each case
// writes the header and the node's own fields, and leaves children and the outer closing brace to
// writeNode.
void cIvMeshIO::writeTypedNode(cNode const& node)
{
    switch (node.getType())
    {
    case kMaterialNode:
    {
        auto const& material = static_cast<cMaterial const&>(node);
        writeHeader(node, "Material");
        auto const& a = material.getAmbientColor();
        auto const& d = material.getDiffuseColor();
        auto const& s = material.getSpecularColor();
        auto const& e = material.getEmissiveColor();
        if (mTextWriter)
        {
            char const* const i = mIndent.c_str();
            // Text rounds to three decimals, so 0.12345 becomes 0.123. The binary branch keeps the
            // full float.
            mTextWriter->printf("%s\tambientColor %.3f %.3f %.3f\r\n", i, a.red, a.green, a.blue);
            mTextWriter->printf("%s\tdiffuseColor %.3f %.3f %.3f\r\n", i, d.red, d.green, d.blue);
            mTextWriter->printf("%s\tspecularColor %.3f %.3f %.3f\r\n", i, s.red, s.green, s.blue);
            mTextWriter->printf("%s\temissiveColor %.3f %.3f %.3f\r\n", i, e.red, e.green, e.blue);
            mTextWriter->printf("%s\tshininess %.3f\r\n", i, material.getShininess());
            mTextWriter->printf("%s\ttransparency %.3f\r\n", i, material.getTransparency());
            return;
        }
        // The 6 must equal the number of colour and single calls below.
        writeWords({0, 6});
        auto colour = [&](char const* name, zopMath::Color3<float> const& c)
        {
            float const values[3] = {c.red, c.green, c.blue};
            writeBinaryString(name);
            // The count is in values of the field's own type: 1 stands for one colour of three
            // floats here and for one float in the helper below.
            writeWords({1});
            writeBlock(values, 3);
            writeWords({0});
        };
        auto single = [&](char const* name, float value)
        {
            writeBinaryString(name);
            writeWords({1});
            writeBlock(&value, 1);
            writeWords({0});
        };
        colour("ambientColor", a);
        colour("diffuseColor", d);
        colour("specularColor", s);
        colour("emissiveColor", e);
        single("shininess", material.getShininess());
        return single("transparency", material.getTransparency());
    }
    case kIndexedTriangleSetNode:
    {
        auto const& set = static_cast<cIndexedTriangleSet const&>(node);
        writeHeader(node, "IndexedTriangleSet");
        return writeIndexLists(set.getCoordIndex(), set.getNormalIndex(), set.getTextureCoordIndex());
    }
    case kNormalsNode:
        writeHeader(node, "Normal");
        return writeVectors("vector", static_cast<cNormals const&>(node).getNormals());
    case kSeparatorNode:
        writeHeader(node, "Separator");
        // Separators announce no fields but end with their child count. Text needs no such number
        // because the closing brace ends the group.
        if (mBinaryOutput)
            writeWords({2, 0, writtenChildCount(node)});
        return;
    case kTextureNode:
        return writeTexture(static_cast<cTexture const&>(node));
    case kTextureCoordinatesNode:
        writeHeader(node, "TextureCoordinate2");
        return writeVectors("point", static_cast<cTextureCoordinates const&>(node).getTextureCoordinates());
    case kTransformNode:
        return writeTransform(node);
    case kVertexSplineNode:
        return writeSpline(node);
    case kVertexCoordinatesNode:
        writeHeader(node, "Coordinate3");
        return writeVectors("point", static_cast<cVertexCoordinates const&>(node).getCoordinates());
    case kVertexColorsNode:
        writeHeader(node, "Color");
        return writeVectors("vector", static_cast<cVertexColors const&>(node).getColors());
    // Among the written types, only kTriangleMeshNode gets here.
    default:
        return writeMeshNode(node);
    }
}

void cIvMeshIO::writeTexture(cTexture const& texture)
{
    writeHeader(texture, "Texture2");
    std::string const filename = texture.getFilename().toStdString();
    // An embedded image is written with its pixels, so that it reads back
    // instead of a file named "embedded".
    auto const& image = texture.getImage();
    // Pixels are embedded only when the filename is exactly "embedded" and an image is present. A
    // texture with any other filename is written by that name, even if its image is loaded.
    int const components = filename == "embedded" && image ? embeddedComponents(*image) : 0;
    // Covers both a missing image and one whose component type or colour space embeddedComponents
    // does not accept.
    if (filename == "embedded" && components == 0)
        fail("The embedded image of a Texture2 node has no scene-file form.");
    // Only nearest filters are written; any other setting leaves its field out. The order of these
    // entries must match the names in filters.
    bool const nearest[3] = {texture.getMinifyFilter() == cTexture::kNearest,
                             texture.getMipmapFilter() == cTexture::kNearest,
                             texture.getMagnifyFilter() == cTexture::kNearest};
    static char const* const filters[3] = {"minFilter", "minMipFilter", "magFilter"};
    if (mTextWriter)
    {
        char const* const i = mIndent.c_str();
        if (components == 0)
            mTextWriter->printf("%s\tfilename \"%s\"\r\n", i, filename.c_str());
        if (texture.isNormalMap())
            mTextWriter->printf("%s\tusage normal\r\n", i);
        for (int f = 0; f < 3; ++f)
            if (nearest[f])
                mTextWriter->printf("%s\t%s nearest\r\n", i, filters[f]);
        if (components == 0)
            return;
        // Width, height and component count come first, then one line per image row with one
        // hexadecimal number per pixel.
        mTextWriter->printf("%s\timage %u %u %d\r\n", i, image->getWidth(), image->getHeight(), components);
        for (unsigned y = 0; y < image->getHeight(); ++y)
        {
            mTextWriter->printf("%s\t", i);
            for (unsigned x = 0; x < image->getWidth(); ++x)
                mTextWriter->printf(" 0x%X", pixelValue(*image, x, y, components));
            mTextWriter->printf("\r\n");
        }
        return;
    }
    // The initial 1 stands for either filename or image, since exactly one of them is written. A
    // normal map with a nearest magnify filter gives 1 + 1 + 1 = 3.
    uint32_t fields = 1 + (texture.isNormalMap() ? 1u : 0u);
    for (bool n : nearest)
        fields += n ? 1u : 0u;
    writeWords({0, fields});
    if (components == 0)
    {
        writeBinaryString("filename");
        writeBinaryString(filename);
        writeWords({0});
    }
    if (texture.isNormalMap())
    {
        writeBinaryString("usage");
        writeBinaryString("normal");
        writeWords({0});
    }
    for (int f = 0; f < 3; ++f)
        if (nearest[f])
        {
            writeBinaryString(filters[f]);
            writeBinaryString("nearest");
            writeWords({0});
        }
    if (components == 0)
        return;
    writeBinaryString("image");
    writeWords({image->getWidth(), image->getHeight(), static_cast<uint32_t>(components)});
    std::vector<uint32_t> pixels;
    // Widening the width first keeps the product from being computed in 32 bits.
    pixels.reserve(static_cast<size_t>(image->getWidth()) * image->getHeight());
    // Pixels go out row by row with x running fastest, one whole word each, even for a grey image.
    for (unsigned y = 0; y < image->getHeight(); ++y)
        for (unsigned x = 0; x < image->getWidth(); ++x)
            pixels.push_back(pixelValue(*image, x, y, components));
    writeBlock(pixels.data(), pixels.size());
    writeWords({0});
}

void cIvMeshIO::writeTransform(cNode const& node)
{
    auto const& transform = static_cast<cTransform const&>(node);
    writeHeader(node, "Transform");
    Vector3 const& t = transform.getTranslation();
    Vector3 const& c = transform.getCenter();
    Vector3 const& s = transform.getScaleFactor();
    float rotation[4], orientation[4];
    // The file holds rotations as an axis and an angle in radians, so both quaternions are
    // converted once for use by either form.
    axisAngle(transform.getRotation(), rotation);
    axisAngle(transform.getScaleOrientation(), orientation);
    if (mTextWriter)
    {
        char const* const i = mIndent.c_str();
        // Precision differs by field in text: six significant digits for translation and center,
        // four decimals for the rotations, three for the scale.
        mTextWriter->printf("%s\ttranslation %.6g %.6g %.6g\r\n", i, t.x, t.y, t.z);
        mTextWriter->printf("%s\trotation %.4f %.4f %.4f %.4f\r\n", i, rotation[0], rotation[1], rotation[2],
                            rotation[3]);
        mTextWriter->printf("%s\tscaleFactor %.3f %.3f %.3f\r\n", i, s.x, s.y, s.z);
        mTextWriter->printf("%s\tcenter %.6g %.6g %.6g\r\n", i, c.x, c.y, c.z);
        mTextWriter->printf("%s\tscaleOrientation %.4f %.4f %.4f %.4f\r\n", i, orientation[0], orientation[1],
                            orientation[2], orientation[3]);
        return;
    }
    // Must equal the number of field calls below.
    writeWords({0, 5});
    auto field = [&](char const* name, float const* values, size_t count)
    {
        // Unlike the Material fields, these have no count word between name and values.
        writeBinaryString(name);
        writeBlock(values, count);
        writeWords({0});
    };
    field("translation", &t.x, 3);
    // Passing the address of x with a count of 3 relies on x, y and z lying next to each other in
    // memory. The scale and center calls do the same.
    field("rotation", rotation, 4);
    field("scaleFactor", &s.x, 3);
    field("center", &c.x, 3);
    field("scaleOrientation", orientation, 4);
}

void cIvMeshIO::writeSpline(cNode const& node)
{
    // The static cast and the dereference depend on checkWritable having refused null and
    // non-Hermite splines.
    auto const& spline = static_cast<zopMath::cHermiteSpline<Vector3> const&>(
        *static_cast<cVertexSpline const&>(node).getVertexSpline());
    writeHeader(node, "HermiteSpline");
    char const* const i = mIndent.c_str();
    mTextWriter->printf("%s\tpointsPerSegment %d\r\n", i,
                        static_cast<cVertexSpline const&>(node).getPointsPerSegment());
    // Without control points the node holds just pointsPerSegment, and the reader meets no empty
    // list.
    if (spline.getControlPointCount() == 0)
        return;
    mTextWriter->printf("%s\tpoint [\r\n", i);
    for (uint32_t k = 0; k < spline.getControlPointCount(); ++k)
    {
        Vector3 const& p = spline.getControlPoint(k);
        // A point added without a tangent reads back with a zero one.
        Vector3 const t = k < spline.getTangents().count() ? spline.getTangent(k) : Vector3();
        // Each line holds six numbers, the point followed by its tangent.
        mTextWriter->printf("%s\t\t%.6g %.6g %.6g, %.6g %.6g %.6g,\r\n", i, p.x, p.y, p.z, t.x, t.y, t.z);
    }
    mTextWriter->printf("%s\t]\r\n", i);
}

// A triangle mesh node: a separator named as the node, holding the mesh's
// vertex data and an index set named as the node.
void cIvMeshIO::writeMeshNode(cNode const& node)
{
    auto const& meshNode = static_cast<cTriangleMeshNode const&>(node);
    // Stands in for a missing mesh, so that such a node still becomes a separator with empty
    // coordinates and an empty index set.
    kwrGeometry::cTriangleMesh const empty;
    kwrGeometry::cTriangleMesh const& mesh = meshNode.getTriangleMesh() ? *meshNode.getTriangleMesh() : empty;
    writeHeader(node, "Separator");
    // The 2 covers the coordinates and the index set. The optional terms must use the same
    // conditions as writeMeshArrays: normals, colours and one written child give 2 + 1 + 1 + 1 =
    // 5.
    if (mBinaryOutput)
        writeWords({2, 0,
                    2 + (mesh.hasNormals() ? 1u : 0u) + (mesh.hasTextureCoordinates() ? 1u : 0u) +
                        (mesh.hasColors() ? 1u : 0u) + writtenChildCount(node)});
    writeMeshArrays(mesh, mIndent.c_str());
    // Using the node's header a second time gives the index set the same name and, in text, the
    // same disabled flag as the separator.
    writeHeader(node, "IndexedTriangleSet");
    writeIndexLists(mesh.getTriangles(), mesh.getNormalTriangles(), mesh.getTextureTriangles());
    // This closes the index set only. The separator stays open so that writeNode can add the
    // node's children and then close it.
    writeCloseBrace();
}

// Both callers announce the number of nodes written here before the call, so a change to these
// conditions has to be repeated in their child counts.
void cIvMeshIO::writeMeshArrays(kwrGeometry::cTriangleMesh const& mesh, char const* indent)
{
    auto block = [&](char const* type, char const* list, auto const& values)
    {
        // These inner nodes bypass writeHeader and therefore carry no DEF name.
        if (mBinaryOutput)
            writeBinaryString(type);
        else
            mTextWriter->printf("%s%s {\r\n", indent, type);
        writeVectors(list, values);
        writeCloseBrace();
    };
    block("Coordinate3", "point", mesh.getVertices());
    if (mesh.hasNormals())
        block("Normal", "vector", mesh.getNormals());
    if (mesh.hasTextureCoordinates())
        block("TextureCoordinate2", "point", mesh.getTextureCoordinates());
    if (mesh.hasColors())
        block("Color", "vector", mesh.getColors());
}

void cIvMeshIO::writeMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& textureName)
{
    // Only there to supply writeHeader with a name and an enabled state, as a bare mesh has no
    // node of its own.
    cSeparator const separator;
    // The colour map matters only by its presence: its pixels are not written, and the file refers
    // to textureName instead.
    bool const image = mesh.getColorMap() != nullptr;
    writeHeader(separator, "Separator");
    // The count starts from the coordinates and the index set. A mesh with a colour map and
    // normals only gives 2 + 1 + 1 = 4.
    if (mBinaryOutput)
        writeWords({2, 0,
                    2 + (image ? 1u : 0u) + (mesh.hasNormals() ? 1u : 0u) +
                        (mesh.hasTextureCoordinates() ? 1u : 0u) + (mesh.hasColors() ? 1u : 0u)});
    if (image)
    {
        if (mBinaryOutput)
        {
            writeBinaryString("Texture2");
            writeWords({0, 1});
            writeBinaryString("filename");
            writeBinaryString(textureName.toStdString());
            writeWords({0});
        }
        else
            mTextWriter->printf("Texture2 {\r\n filename \"%s\"\r\n}\r\n", textureName.toUTF8());
    }
    // In an Inventor scene, property nodes act on the shapes that come after them, so the texture
    // and vertex data must precede the index set.
    writeMeshArrays(mesh, "");
    if (mBinaryOutput)
        writeBinaryString("IndexedTriangleSet");
    else
        mTextWriter->printf("IndexedTriangleSet {\r\n");
    writeIndexLists(mesh.getTriangles(), mesh.getNormalTriangles(), mesh.getTextureTriangles());
    // The first call closes the index set and the second the separator.
    writeCloseBrace();
    writeCloseBrace();
}

// ---------------------------------------------------------------------------
// Entry functions

void writeInventorScene(cNode const& node, std::shared_ptr<zopIO::cOutputStream> stream, bool binary)
{
    // The constructor already writes the file header, so checking first means that a refused scene
    // puts no bytes into the stream.
    checkWritable(node, binary);
    cIvMeshIO io(std::move(stream), binary);
    io.writeNode(node);
}

void writeInventorScene(cNode const& node, zopCore::cString const& path, bool binary)
{
    // The overload called below checks again, but by then the file has been opened for truncation.
    // Checking here as well leaves an existing file untouched when the scene is refused.
    checkWritable(node, binary);
    auto stream =
        std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(path), zopIO::cFileOutputStream::kTruncate);
    writeInventorScene(node, stream, binary);
    // The stream was passed as a shared pointer copy, so it is still held here. The cIvMeshIO that
    // used it is gone by the time it is closed.
    stream->close();
}

void writeInventorMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path,
                       std::shared_ptr<zopIO::cOutputStream> stream, bool binary,
                       zopCore::cString const& textureName)
{
    // The path serves only to derive a default texture name; the output goes to the stream. The
    // name reaches the file only if the mesh has a colour map, and no image file is created here.
    zopCore::cString name = textureName;
    if (name.isEmpty())
        name = zopIO::cFilename(zopIO::cPath(path).getLastComponent()).getBaseName() + ".png";
    cIvMeshIO io(std::move(stream), binary);
    io.writeMesh(mesh, name);
}

void writeInventorMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path, bool binary,
                       zopCore::cString const& textureName)
{
    auto stream =
        std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(path), zopIO::cFileOutputStream::kTruncate);
    // An empty textureName is passed on as it is, and the overload above replaces it with one
    // built from the path.
    writeInventorMesh(mesh, path, stream, binary, textureName);
    stream->close();
}

} // namespace zopGraphics
