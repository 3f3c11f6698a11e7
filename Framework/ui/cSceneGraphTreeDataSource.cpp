/*
 * Presents a camera and a node tree as rows of a four-column tree table, where a row is known only
 * by its index path. resolve turns a path into a row kind, a node and a property afresh on each
 * call, and the text, state and button methods rely on it, so no row data is cached between calls.
 * The child count and resolve must number the rows alike. The view button writes a node's content
 * to a temporary file and hands its path to one shared opener function; the next click or the
 * destructor deletes that file.
 */
#include "ui/cSceneGraphTreeDataSource.h"

#include "core/ProcessServices.h"
#include "core/cExceptionBase.h"
#include "graphics/cCamera.h"
#include "graphics/cMetalShaderProgram.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTexture.h"
#include "imaging/ImageFiles.h"
#include "io/cTextOutput.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <mutex>

namespace zopUI
{
namespace
{
using zopGraphics::cNode;

// The column numbers are positions in the vector that createColumns returns, so both must change
// together.
constexpr size_t kLabelColumn = 0;
constexpr size_t kValueColumn = 1;
constexpr size_t kViewColumn = 2;
constexpr size_t kExportColumn = 3;

// Guards the function behind opener(). Callers lock it before calling opener() and while they use
// the result, since the reference itself carries no protection.
std::mutex gOpenerMutex;
cSceneGraphTreeDataSource::FileOpener& opener()
{
    static cSceneGraphTreeDataSource::FileOpener function = [](zopCore::cString const& path)
    { return zopCore::openURL(path); };
    return function;
}

// The export column's toggle: the export template with the share symbol, else
// the bookmark export's picture.
std::shared_ptr<cImageToggleButtonImageSet> exportImages()
{
    std::shared_ptr<cImageToggleButtonImageSet> images;
    try
    {
        images = cImageToggleButtonImageSet::generateThemedImageSet("ExportFavoriteTemplate",
                                                                    "square.and.arrow.up", -1, -1, true);
    }
    catch (zopCore::cExceptionBase const&)
    {
        images.reset();
    }
    // A thrown cExceptionBase and a null result are treated alike: both lead to the second
    // picture.
    return images ? images : cImageToggleButtonImageSet::generateThemedImageSet("ExportBookmarksIcon", true);
}

// The rows below a node: its children, then the nodes it uses outside them.
cNode::NodeList childRows(cNode const& node)
{
    // The order fixes the row numbers: with two children and one attached node, indices 0 and 1
    // are the children and 2 is the attached node. resolve and getNumberOfChildren both use this
    // list, so they agree.
    cNode::NodeList rows(node.getNodes().begin(), node.getNodes().end());
    for (auto const& attached : node.getAttachedNodes())
        rows.push_back(attached);
    return rows;
}

// A node without a name shows its type alone; one named "Sun" shows "Sun", a space and the type.
zopCore::cString label(cNode const& node)
{
    zopCore::cString const type = cNode::getTypeName(node.getType());
    return node.getName().isEmpty() ? type : node.getName() + " " + type;
}

// Null for a node that is no texture, a texture without an image, a compression type other than 0
// or a zero side. isCellEnabled and writeViewFile share this test, so the button is not offered
// for an image that the writer would turn down.
std::shared_ptr<zopImaging::cImage> viewableImage(cNode const& node)
{
    auto const* texture = dynamic_cast<zopGraphics::cTexture const*>(&node);
    if (!texture)
        return nullptr;
    auto const& image = texture->getImage();
    if (!image || image->getCompressionType() != 0 || image->getWidth() == 0 || image->getHeight() == 0)
        return nullptr;
    return image;
}

bool isShaderProgram(cNode const& node)
{
    return dynamic_cast<zopGraphics::cShaderProgram const*>(&node) != nullptr;
}

// An empty source is left out together with its heading.
void writeShaderText(zopIO::cTextOutput& out, zopCore::cString const& vertex, zopCore::cString const& pixel)
{
    if (!vertex.isEmpty())
        out.print(zopCore::cString("-----Vertex Shader-----\n") + vertex);
    if (!pixel.isEmpty())
        out.print(zopCore::cString("\n\n-----Pixel Shader-----\n") + pixel);
}
} // namespace

// What a path names: a row kind and the node (and property) it shows.
struct cSceneGraphTreeDataSource::sRow
{
    enum Kind
    {
        kNone,
        kCamera,
        kCameraProperty,
        kNode,
        kGroup,
        kProperty
    };
    // Callers decide by this field and not by mNode: a path too deep below the camera leaves kNone
    // with mNode already set.
    Kind mKind = kNone;
    // Does not own the node, so a row is meant for use within one call, while mCamera and mRoot
    // hold the tree.
    cNode const* mNode = nullptr;
    // Index into the node's getProperties(true); it has a meaning for the two property kinds only.
    size_t mProperty = 0;
    bool mIsRoot = false;
};

cSceneGraphTreeDataSource::cSceneGraphTreeDataSource(CameraPtr camera, NodePtr root)
{
    setCamera(std::move(camera));
    setRoot(std::move(root));
}

cSceneGraphTreeDataSource::~cSceneGraphTreeDataSource()
{
    if (mViewFile.exists())
        mViewFile.deleteFile();
}

// Fires even when the pointer is the same. Setting or clearing the camera also moves the root
// between top rows 1 and 0, so a path kept from before may name another row.
void cSceneGraphTreeDataSource::setCamera(CameraPtr camera)
{
    mCamera = std::move(camera);
    dataReplaced.fire();
}

void cSceneGraphTreeDataSource::setRoot(NodePtr root)
{
    mRoot = std::move(root);
    dataReplaced.fire();
}

std::vector<std::shared_ptr<cTableColumn>> cSceneGraphTreeDataSource::createColumns()
{
    auto view = std::make_shared<cTableColumn>(TableColumnType::Button, "", 40.0f);
    // The button disappears wherever isCellEnabled answers false for its column, which leaves it
    // on the rows that have something to open.
    view->setHideOnDisabled(true);
    view->addImageSet(cImageButtonImageSet::generateThemedImageSet("VisibleIcon", "eye", -1, -1, true));
    auto exportColumn = std::make_shared<cTableColumn>(TableColumnType::CheckBox, "", 40.0f);
    exportColumn->addImageSet(exportImages());
    return {std::make_shared<cTableColumn>(TableColumnType::Text, "", -1.0f),
            std::make_shared<cTableColumn>(TableColumnType::Text, "Value", 300.0f), view, exportColumn};
}

// Swapping the parameter with the stored function hands the old one back by value, so the caller
// can install it again later.
cSceneGraphTreeDataSource::FileOpener cSceneGraphTreeDataSource::replaceFileOpener(FileOpener function)
{
    std::lock_guard lock(gOpenerMutex);
    std::swap(function, opener());
    return function;
}

// Walks the path one index at a time and answers kNone as soon as an index names no row. Below a
// node with two properties and three children, index 0 is the group, 1 to 3 are the children and 4
// is nothing; without properties the children start at 0.
cSceneGraphTreeDataSource::sRow cSceneGraphTreeDataSource::resolve(IndexPath const& path) const
{
    sRow row;
    if (path.isEmpty() || path == kRootPath)
        return row;
    size_t const top = path.getIndex(0);
    if (mCamera && top == 0)
    {
        row.mNode = mCamera.get();
        if (path.size() == 1)
            row.mKind = sRow::kCamera;
        else if (path.size() == 2 && path.getIndex(1) < mCamera->getProperties(true).size())
            row = sRow{sRow::kCameraProperty, mCamera.get(), path.getIndex(1)};
        return row;
    }
    // The root's top index is 1 behind a camera and 0 without one.
    if (!mRoot || top != (mCamera ? 1u : 0u))
        return row;
    row = sRow{sRow::kNode, mRoot.get(), 0, true};
    for (IndexPath rest = path.getTail(); rest != kRootPath; rest = rest.getTail())
    {
        size_t const position = rest.getIndex(0);
        // Only a node can be descended from here: a property has no rows below it, and the index
        // below a group is consumed further down in the same turn.
        if (row.mKind != sRow::kNode)
            return {};
        cNode::NodeList const children = childRows(*row.mNode);
        size_t const propertyCount = row.mNode->getProperties(true).size();
        if (children.empty())
        {
            // A childless node lists its properties directly, without a group row. The root is the
            // exception and lists none, just as getNumberOfChildren counts none for it.
            if (row.mIsRoot || position >= propertyCount)
                return {};
            row = sRow{sRow::kProperty, row.mNode, position};
        }
        else if (propertyCount > 0 && position == 0)
            row = sRow{sRow::kGroup, row.mNode};
        else if (size_t const child = position - (propertyCount > 0 ? 1 : 0); child < children.size())
            row = sRow{sRow::kNode, children[child].get()};
        else
            return {};
        // The rows below a group are its node's properties.
        if (row.mKind == sRow::kGroup && rest.size() > 1)
        {
            // Takes the index below the group in this turn; the loop's own getTail then steps past
            // it. A still deeper index would lie below a property and is refused.
            rest = rest.getTail();
            size_t const property = rest.getIndex(0);
            if (rest.size() > 1 || property >= propertyCount)
                return {};
            row = sRow{sRow::kProperty, row.mNode, property};
        }
    }
    return row;
}

size_t cSceneGraphTreeDataSource::getNumberOfChildren(IndexPath const& path)
{
    if (path == kRootPath || path.isEmpty())
        return (mCamera ? 1 : 0) + (mRoot ? 1 : 0);
    sRow const row = resolve(path);
    switch (row.mKind)
    {
    case sRow::kCamera:
        return row.mNode->getProperties(true).size();
    case sRow::kGroup:
        return row.mNode->getProperties(true).size();
    case sRow::kNode:
    {
        size_t const children = childRows(*row.mNode).size();
        size_t const properties = row.mNode->getProperties(true).size();
        if (children == 0)
            return row.mIsRoot ? 0 : properties;
        // With two properties and three children this gives 4: the group and the children. The
        // properties are counted under the group.
        return children + (properties > 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

zopCore::cString cSceneGraphTreeDataSource::getText(IndexPath const& path, size_t column)
{
    sRow const row = resolve(path);
    bool const isProperty = row.mKind == sRow::kProperty || row.mKind == sRow::kCameraProperty;
    // mProperty needs no further range check, because resolve has just compared it with the size
    // of the same list.
    if (column == kValueColumn && isProperty)
        return row.mNode->getProperties(true)[row.mProperty].second;
    if (column != kLabelColumn)
        return {};
    switch (row.mKind)
    {
    case sRow::kCamera:
        return "Camera";
    case sRow::kGroup:
        return "Properties";
    case sRow::kNode:
        return label(*row.mNode);
    case sRow::kProperty:
    case sRow::kCameraProperty:
        return row.mNode->getProperties(true)[row.mProperty].first;
    default:
        return {};
    }
}

bool cSceneGraphTreeDataSource::isCellEnabled(IndexPath const& path, size_t column)
{
    sRow const row = resolve(path);
    switch (column)
    {
    case kLabelColumn:
    case kValueColumn:
        // Only a disabled node disables its text cells; its group and property rows stay enabled.
        return row.mKind != sRow::kNode || row.mNode->isEnabled();
    case kViewColumn:
        return row.mKind == sRow::kNode && (viewableImage(*row.mNode) || isShaderProgram(*row.mNode));
    case kExportColumn:
        return row.mKind == sRow::kNode;
    default:
        return true;
    }
}

bool cSceneGraphTreeDataSource::getCheckState(IndexPath const& path, size_t column)
{
    if (column != kExportColumn)
        return false;
    sRow const row = resolve(path);
    // The flag is stored the other way round: the box is checked while kInspectionCollapsed is
    // clear.
    return row.mKind == sRow::kNode && (row.mNode->getInspectionFlags() & cNode::kInspectionCollapsed) == 0;
}

void cSceneGraphTreeDataSource::setCheckState(bool checked, IndexPath const& path, size_t column)
{
    if (column != kExportColumn)
        return;
    sRow const row = resolve(path);
    if (row.mKind != sRow::kNode)
        return;
    // The row carries a const node for the readers; this is the one method that writes through it.
    // The choice is kept in the node itself, and its other flag bits stay as they are.
    auto& node = const_cast<cNode&>(*row.mNode);
    int const flags = node.getInspectionFlags();
    node.setInspectionFlags(checked ? flags & ~cNode::kInspectionCollapsed
                                    : flags | cNode::kInspectionCollapsed);
}

// Looks at neither the column nor the modifiers. Answers 0 once the opener has been called,
// whatever that returned, and 1 when there is nothing to show or writing failed.
int cSceneGraphTreeDataSource::buttonClicked(IndexPath const& path, size_t column, int modifiers)
{
    if (!mViewFile.getPath().isEmpty())
        mViewFile.deleteFile();
    // Cleared before the row is examined, so getViewFile does not go on naming the deleted file
    // when this click writes none.
    mViewFile = zopIO::cFile();
    sRow const row = resolve(path);
    if (row.mKind != sRow::kNode || !writeViewFile(*row.mNode))
        return 1;
    // Calling a copy after the lock is released lets an opener call replaceFileOpener itself
    // without blocking on the non-recursive mutex.
    FileOpener openFile;
    {
        std::lock_guard lock(gOpenerMutex);
        openFile = opener();
    }
    openFile(mViewFile.getAbsolutePath().toExternalPathString());
    return 0;
}

// Writes the texture's image or the program's sources to a new temporary file;
// false when the node has nothing to show or the file could not be written.
bool cSceneGraphTreeDataSource::writeViewFile(cNode const& node)
{
    auto const image = viewableImage(node);
    auto const* program = dynamic_cast<zopGraphics::cShaderProgram const*>(&node);
    if (!image && !program)
        return false;
    try
    {
        // Stored in the member at once, so the catch block can find and delete a half-written
        // file.
        mViewFile = zopIO::cFile::createTempFileWithExtension(image ? "png" : "txt");
        if (image)
        {
            zopImaging::writeImage(*image, mViewFile, 0);
            return mViewFile.exists();
        }
        auto out = zopIO::cTextOutput::createForFile(mViewFile, zopIO::cTextOutput::kUTF8, 1);
        auto const* compiled =
            dynamic_cast<zopGraphics::cMetalShaderProgram const*>(node.getContextObject().get());
        // Without a compiled Metal program, or with one that has no permutations, the sources come
        // from the shader node itself.
        if (compiled && !compiled->getPermutations().empty())
        {
            auto const& permutations = compiled->getPermutations();
            if (permutations.size() > 1)
                out->printLine(
                    "*****Warning - Multiple shader permutations exist; outputting the last one.*****");
            writeShaderText(*out, permutations.back().vertexSource, permutations.back().pixelSource);
        }
        else
            writeShaderText(*out, program->getVertexShaderSource(), program->getPixelShaderSource());
        out->close();
        return mViewFile.exists();
    }
    catch (std::exception const&)
    {
        // The path is still empty when creating the temporary file was what threw; then there is
        // nothing to delete.
        if (!mViewFile.getPath().isEmpty())
            mViewFile.deleteFile();
        mViewFile = zopIO::cFile();
        return false;
    }
}

} // namespace zopUI
