/*
 * Places a triangle mesh in the scene and connects its colour and normal images to two texture
 * nodes. The constructor makes a texture for each one not given, and refreshTextureImages hands
 * the mesh's images over again, which is needed once the mesh has other image objects, because the
 * textures keep the pointers they were given. A null mesh is allowed throughout: new textures then
 * have no image, and the texts report the mesh as EMPTY.
 */
#include "graphics/cTriangleMeshNode.h"

#include "graphics/NodeText.h"

namespace zopGraphics
{

using zopCore::cString;

cTriangleMeshNode::cTriangleMeshNode(MeshPtr mesh, cString name)
    : cTriangleMeshNode(std::move(mesh), nullptr, nullptr, std::move(name))
{
}

cTriangleMeshNode::cTriangleMeshNode(MeshPtr mesh, std::shared_ptr<cTexture> colorTexture,
                                     std::shared_ptr<cTexture> normalTexture, cString name)
    : cMeshNodeBase(kTriangleMeshNode, std::move(name)), mMesh(std::move(mesh))
{
    // The parameter mesh has been moved from by now, so the member is read. The new texture takes
    // the image pointer as the mesh returns it, without copying the image.
    if (!colorTexture)
        colorTexture = std::make_shared<cTexture>(mMesh ? mMesh->getColorMap() : nullptr, "Color");
    if (!normalTexture)
        normalTexture = std::make_shared<cTexture>(mMesh ? mMesh->getNormalMap() : nullptr, "Normal");
    setColorTexture(std::move(colorTexture));
    setNormalTexture(std::move(normalTexture));
}

// This also replaces the images of textures that the caller supplied to the constructor, and
// clears them when there is no mesh. setImage does not compare images, so even an unchanged one is
// marked modified as a whole again.
void cTriangleMeshNode::refreshTextureImages()
{
    if (std::shared_ptr<cTexture> const color = getColorTexture())
        color->setImage(mMesh ? mMesh->getColorMap() : nullptr);
    if (std::shared_ptr<cTexture> const normal = getNormalTexture())
        normal->setImage(mMesh ? mMesh->getNormalMap() : nullptr);
}

cNode::NodeList cTriangleMeshNode::getAttachedNodes() const
{
    // An empty texture slot is skipped, so the position of an entry in the list does not tell
    // which texture it is.
    NodeList nodes = cMeshNodeBase::getAttachedNodes();
    if (std::shared_ptr<cTexture> const color = getColorTexture())
        nodes.push_back(color);
    if (std::shared_ptr<cTexture> const normal = getNormalTexture())
        nodes.push_back(normal);
    return nodes;
}

cString cTriangleMeshNode::describe(char const* prefix, cString const& suffix) const
{
    cString text = describeBase(prefix, suffix);
    if (mMesh)
    {
        text += cString::format("%s  mesh:  %s%s", prefix, mMesh->getName(), suffix);
        text += cString::format("%s\t  triangles:  %d%s", prefix, mMesh->getTriangleCount(), suffix);
        text += cString::format("%s\t  vertices:  %d%s", prefix, mMesh->getVertexCount(), suffix);
        uint64_t const vertexIndices = mMesh->getFirstVertexIndices().count();
        // This count is shown only when there are such indices; the other counts appear even when
        // they are 0.
        if (vertexIndices != 0)
            text += cString::format("%s\t  vertexIndices:  %d%s", prefix, static_cast<int64_t>(vertexIndices),
                                    suffix);
        text += cString::format("%s\t  normals:  %d%s", prefix, mMesh->getNormalCount(), suffix);
        text += cString::format("%s\t  texCoords:  %d%s", prefix, mMesh->getTextureCoordinateCount(), suffix);
        text += cString::format("%s\t  colors:  %d%s", prefix, mMesh->getColorCount(), suffix);
    }
    else
        text += cString::format("%s  mesh: EMPTY  %s", prefix, suffix);

    // nested is a plain pointer obtained from nestedText, so the string is kept in a variable that
    // lives until the last use below.
    cString const nestedText = cString(prefix) + "\t";
    char const* nested = nestedText.getUTF8();
    cTransform const& transform = getTransform();
    // Here and below, one suffix is added after each nested text, because a text such as that of
    // cTexture::describe leaves its last line open.
    if (transform.isEnabled())
        text +=
            cString::format("%s  transform:%s", prefix, suffix) + transform.describe(nested, suffix) + suffix;
    else
        text += cString::format("%s  transform: disabled", prefix) + suffix;
    cMaterial const& material = getMaterial();
    text += cString::format("%s  material (%s):%s", prefix, material.getName(), suffix) +
            material.describe(nested, suffix) + suffix;
    text += cString::format("%s  faceRenderOption:%s", prefix, suffix) +
            getFaceRenderOption().describe(nested, suffix) + suffix;
    if (std::shared_ptr<cTexture> const color = getColorTexture())
        text +=
            cString::format("%s  colorTexture:%s", prefix, suffix) + color->describe(nested, suffix) + suffix;
    // A normal texture without an image is left out, whereas the colour texture is listed even
    // then and says NO IMAGE.
    std::shared_ptr<cTexture> const normal = getNormalTexture();
    if (normal && normal->getImage())
        text += cString::format("%s  normalTexture:%s", prefix, suffix) + normal->describe(nested, suffix) +
                suffix;
    return text;
}

cNode::PropertyList cTriangleMeshNode::getProperties(bool detailed) const
{
    PropertyList properties = cMeshNodeBase::getProperties(detailed);
    // Returning here lets the code below use mMesh without further checks.
    if (!mMesh)
    {
        properties.emplace_back("mesh", "EMPTY");
        return properties;
    }
    properties.emplace_back("mesh", mMesh->getName());
    // The mesh name is listed in either case, the counts only on a detailed request.
    if (detailed)
    {
        properties.emplace_back("triangles", intText(mMesh->getTriangleCount()));
        properties.emplace_back("vertices", intText(mMesh->getVertexCount()));
        properties.emplace_back("normals", intText(mMesh->getNormalCount()));
        properties.emplace_back("texCoords", intText(mMesh->getTextureCoordinateCount()));
        properties.emplace_back("colors", intText(mMesh->getColorCount()));
    }
    return properties;
}

} // namespace zopGraphics
