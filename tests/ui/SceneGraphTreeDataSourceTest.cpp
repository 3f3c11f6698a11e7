/*
 * Tests the data source that presents a camera and a scene graph as outline rows with four
 * columns: label, value, view button and export box. Fake nodes with chosen properties make up
 * most trees, and a path starts at the top-level row: the camera if there is one, then the root.
 * The view button writes a file and passes it to a file opener, which the fixture replaces with
 * one that records the name. The last test puts the source into a table pane and compares the
 * pictures of its cells.
 */
#include "core/cString.h"
#include "graphics/cCamera.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTexture.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cFile.h"
#include "ui/TableListRules.h"
#include "ui/cSceneGraphTreeDataSource.h"
#include "ui/cTablePane.h"

#include "UITestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace zopUI;
using uitest::path;
using zopGraphics::cNode;

namespace
{
// A node with the properties and the attached nodes a test gives it.
class cFakeNode : public cNode
{
public:
    // The separator type gives the second word of the row labels, as in "scene Separator".
    cFakeNode(zopCore::cString name, PropertyList properties = {})
        : cNode(zopGraphics::kSeparatorNode, std::move(name)), mProperties(std::move(properties))
    {
    }
    PropertyList getProperties(bool) const override { return mProperties; }
    NodeList getAttachedNodes() const override { return mAttached; }
    PropertyList mProperties;
    NodeList mAttached;
};

std::shared_ptr<cFakeNode> fake(char const* name, cNode::PropertyList properties = {})
{
    return std::make_shared<cFakeNode>(name, std::move(properties));
}

// Records the files the data source asks to open, for the test's lifetime.
class SceneGraphTreeDataSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The call hands back the opener set before, which TearDown puts back; otherwise a later
        // test could call a lambda that refers to a destroyed fixture.
        mPrevious = cSceneGraphTreeDataSource::replaceFileOpener(
            [this](zopCore::cString const& file)
            {
                mOpened.push_back(file.toStdString());
                return true;
            });
    }
    void TearDown() override { cSceneGraphTreeDataSource::replaceFileOpener(mPrevious); }

    cSceneGraphTreeDataSource::FileOpener mPrevious;
    std::vector<std::string> mOpened;
};

std::string contents(std::string const& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST_F(SceneGraphTreeDataSource, TopLevelRowsAreCameraAndRoot)
{
    auto camera = std::make_shared<zopGraphics::cCamera>(0, "eye");
    auto root = fake("scene");
    root->addNode(fake("child"));
    int replaced = 0;
    cSceneGraphTreeDataSource source;
    source.dataReplaced.connect(&replaced, [&] { ++replaced; });
    source.setCamera(camera);
    source.setRoot(root);
    // One for the camera and one for the root: each setter announces the replaced data by itself.
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(source.getNumberOfChildren(kRootPath), 2u);
    EXPECT_EQ(source.getText(path({0}), 0), "Camera");
    EXPECT_EQ(source.getText(path({1}), 0), "scene Separator");
    EXPECT_EQ(source.getNumberOfChildren(path({0})), camera->getProperties(true).size());
    auto const firstProperty = camera->getProperties(true).at(0);
    EXPECT_EQ(source.getText(path({0, 0}), 0), firstProperty.first);
    EXPECT_EQ(source.getText(path({0, 0}), 1), firstProperty.second);
    EXPECT_FALSE(source.isCellEnabled(path({0}), 3));
    EXPECT_FALSE(source.isCellEnabled(path({0, 0}), 3));

    // Without a camera the root moves up to row 0, so a path kept from before names another row.
    source.setCamera(nullptr);
    EXPECT_EQ(source.getNumberOfChildren(kRootPath), 1u);
    EXPECT_EQ(source.getText(path({0}), 0), "scene Separator");
    source.setRoot(nullptr);
    EXPECT_TRUE(source.isEmpty());
}

TEST_F(SceneGraphTreeDataSource, NodeRowsListPropertiesChildrenThenAttachedNodes)
{
    // The root has both properties and children, so its properties are gathered under a row of
    // their own at index 0 and the children start at 1.
    auto root = fake("", {{"a", "1"}});
    auto first = fake("first");
    auto mesh = fake("mesh", {{"triangles", "12"}, {"colour", "red"}});
    mesh->addNode(fake("part"));
    // Attached nodes are listed after the children, so these two end up below leaf although leaf
    // is added later.
    mesh->mAttached = {fake("material"), fake("texture")};
    auto leaf = fake("leaf", {{"size", "3"}});
    root->addNode(first);
    root->addNode(mesh);
    mesh->addNode(leaf);
    cSceneGraphTreeDataSource source(std::make_shared<zopGraphics::cCamera>(0, ""), root);

    EXPECT_EQ(source.getText(path({1}), 0), "Separator") << "no name: just the type";
    ASSERT_EQ(source.getNumberOfChildren(path({1})), 3u);
    EXPECT_EQ(source.getText(path({1, 0}), 0), "Properties");
    EXPECT_EQ(source.getText(path({1, 0, 0}), 0), "a");
    EXPECT_EQ(source.getText(path({1, 0, 0}), 1), "1");
    EXPECT_EQ(source.getText(path({1, 1}), 0), "first Separator");
    EXPECT_EQ(source.getText(path({1, 2}), 0), "mesh Separator");

    std::vector<std::string> meshRows;
    for (size_t i = 0; i < source.getNumberOfChildren(path({1, 2})); ++i)
        meshRows.push_back(source.getText(path({1, 2, i}), 0).toStdString());
    EXPECT_EQ(meshRows, (std::vector<std::string>{"Properties", "part Separator", "leaf Separator",
                                                  "material Separator", "texture Separator"}));
    // A node without child rows shows its properties directly.
    EXPECT_EQ(source.getNumberOfChildren(path({1, 2, 2})), 1u);
    EXPECT_EQ(source.getText(path({1, 2, 2, 0}), 0), "size");
    EXPECT_EQ(source.getText(path({1, 2, 2, 0}), 1), "3");
    // Paths that name nothing.
    EXPECT_EQ(source.getText(path({1, 9}), 0), "");
    EXPECT_EQ(source.getText(path({1, 1, 0}), 0), "") << "first has no properties and no children";
    EXPECT_FALSE(source.isCellEnabled(path({1, 9}), 2));
}

TEST_F(SceneGraphTreeDataSource, ARootWithoutChildrenShowsNoRows)
{
    // A childless node below the root lists its properties directly, as leaf does above; the root
    // does not, and its property "a" gets no row.
    cSceneGraphTreeDataSource source(nullptr, fake("lonely", {{"a", "1"}}));
    EXPECT_EQ(source.getNumberOfChildren(path({0})), 0u);
}

TEST_F(SceneGraphTreeDataSource, ExportBoxFollowsTheCollapsedInspectionFlag)
{
    auto root = fake("root");
    auto child = fake("child");
    child->addNode(fake("grandchild"));
    root->addNode(child);
    cSceneGraphTreeDataSource source(nullptr, root);
    // With no camera the root is row 0, and as it has no properties its first child is (0, 0).
    IndexPath const row = path({0, 0});
    EXPECT_TRUE(source.isCellEnabled(row, 3));
    EXPECT_TRUE(source.getCheckState(row, 3));
    // The box is the reverse of the flag: unchecking sets kInspectionCollapsed, and checking
    // clears it again and leaves no other flag set.
    source.setCheckState(false, row, 3);
    EXPECT_EQ(child->getInspectionFlags() & cNode::kInspectionCollapsed, cNode::kInspectionCollapsed);
    EXPECT_FALSE(source.getCheckState(row, 3));
    source.setCheckState(true, row, 3);
    EXPECT_EQ(child->getInspectionFlags(), 0);
    // Column 2 is the view button and has no check state, so false comes back although the export
    // box is checked.
    EXPECT_FALSE(source.getCheckState(row, 2));

    // Disabling a node disables its own label but is not passed down: the row of the grandchild
    // stays enabled.
    child->setEnabled(false);
    EXPECT_FALSE(source.isCellEnabled(row, 0));
    EXPECT_TRUE(source.isCellEnabled(path({0, 0, 0}), 0));
}

TEST_F(SceneGraphTreeDataSource, ViewButtonWritesOneFileAtATimeAndOpensIt)
{
    auto root = fake("root");
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{4, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    // Rows 0 to 3 below the root are the texture, the empty texture, the program and the plain
    // node, in the order they are added.
    root->addNode(std::make_shared<zopGraphics::cTexture>(image, "skin"));
    root->addNode(std::make_shared<zopGraphics::cTexture>(std::make_shared<zopImaging::cImage>(), "empty"));
    auto program = std::make_shared<zopGraphics::cShaderProgram>("shading");
    program->setVertexShaderSource("vertex text");
    program->setPixelShaderSource("pixel text");
    root->addNode(program);
    root->addNode(fake("plain"));

    std::string firstFile;
    {
        // Lives in a block of its own, since its destructor deletes the last file and the check
        // for that comes after the block.
        cSceneGraphTreeDataSource source(nullptr, root);
        EXPECT_TRUE(source.isCellEnabled(path({0, 0}), 2));
        EXPECT_FALSE(source.isCellEnabled(path({0, 1}), 2)) << "an empty image cannot be shown";
        EXPECT_TRUE(source.isCellEnabled(path({0, 2}), 2));
        EXPECT_FALSE(source.isCellEnabled(path({0, 3}), 2));

        EXPECT_EQ(source.buttonClicked(path({0, 0}), 2, 0), 0);
        // Kept as a string, because after the next click getViewFile names the new file and the
        // test still has to look for this one.
        firstFile = source.getViewFile().getAbsolutePath().toString().toStdString();
        EXPECT_TRUE(firstFile.ends_with(".png"));
        // A PNG file starts with one byte that is not text, followed by the letters PNG, hence the
        // offset of 1.
        EXPECT_EQ(contents(firstFile).substr(1, 3), "PNG");

        EXPECT_EQ(source.buttonClicked(path({0, 2}), 2, 0), 0);
        std::string const textFile = source.getViewFile().getAbsolutePath().toString().toStdString();
        EXPECT_FALSE(zopIO::cFile(firstFile).exists()) << "the previous file is deleted";
        EXPECT_EQ(contents(textFile),
                  "-----Vertex Shader-----\nvertex text\n\n-----Pixel Shader-----\npixel text");
        EXPECT_EQ(mOpened, (std::vector<std::string>{firstFile, textFile}));

        // A click with nothing to show returns 1 and does not call the opener, yet it still
        // deletes the file of the click before.
        EXPECT_EQ(source.buttonClicked(path({0, 3}), 2, 0), 1) << "nothing to show";
        EXPECT_FALSE(zopIO::cFile(textFile).exists());
        EXPECT_EQ(mOpened.size(), 2u);

        // Writes a file once more, so that there is one left for the destructor to delete.
        EXPECT_EQ(source.buttonClicked(path({0, 0}), 2, 0), 0);
        firstFile = source.getViewFile().getAbsolutePath().toString().toStdString();
    }
    EXPECT_FALSE(zopIO::cFile(firstFile).exists()) << "the last file goes with the data source";
}

TEST_F(SceneGraphTreeDataSource, ColumnsAreLabelValueViewAndExport)
{
    auto const columns = cSceneGraphTreeDataSource::createColumns();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_TRUE(columns[0]->isFillColumn());
    EXPECT_EQ(columns[1]->headerText(), "Value");
    EXPECT_EQ(columns[1]->width(), 300.0f);
    EXPECT_EQ(columns[2]->type(), TableColumnType::Button);
    // A row with nothing to view disables this cell, and the flag then hides the button, which the
    // next test sees as a missing picture.
    EXPECT_TRUE(columns[2]->hideOnDisabled());
    EXPECT_EQ(columns[3]->type(), TableColumnType::CheckBox);
}

// The view button shows the eye where there is something to view and nothing
// elsewhere; the export box shows the export picture, in another colour once
// the node's children are left out. Without the desktop's icon theme the
// pictures are our own.
TEST_F(SceneGraphTreeDataSource, ViewAndExportCellsShowTheirPictures)
{
    auto root = fake("root");
    root->addNode(std::make_shared<zopGraphics::cTexture>(
        std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{4, 2}, zopImaging::kColorSpaceRGBA,
                                             zopImaging::kComponentUInt8),
        "skin"));
    root->addNode(fake("plain"));
    auto const source = std::make_shared<cSceneGraphTreeDataSource>(nullptr, root);
    cTableTreePane pane;
    pane.addAllColumns(cSceneGraphTreeDataSource::createColumns());
    pane.setTreeDataSource(source);
    // Asks for the picture of a cell afresh on each call, so a later call sees a check state set
    // in between.
    auto const picture = [&](std::initializer_list<size_t> row, size_t column)
    { return tableCellPicture(pane, *source, path(row), column); };
    // The bytes of an image as 8-bit RGBA.
    auto const bytes = [](zopImaging::cImage const& image)
    {
        // Two images may differ in pixel format or row order, so each is copied into the same
        // top-down RGBA form before the bytes are compared.
        zopImaging::cImage rgba(zopImaging::cImage::kTopDown, image.getSize(), zopImaging::kColorSpaceRGBA,
                                zopImaging::kComponentUInt8);
        rgba.copyPixels(image, 255);
        return std::vector<unsigned char>(rgba.getConstData(),
                                          rgba.getConstData() + rgba.getRowBytes() * rgba.getHeight());
    };

    auto const eye = picture({0, 0}, 2);
    ASSERT_TRUE(eye) << "a texture can be viewed";
    auto const ownEye = zopImaging::loadBundleImage("VisibleIcon");
    ASSERT_TRUE(ownEye);
    EXPECT_EQ(bytes(*eye), bytes(*ownEye));
    EXPECT_FALSE(picture({0, 1}, 2)) << "nothing to view: the button is not drawn";

    auto const exported = picture({0, 1}, 3);
    ASSERT_TRUE(exported);
    auto const ownExport = zopImaging::loadBundleImage("ExportFavoriteTemplate");
    ASSERT_TRUE(ownExport);
    // Equal sizes are required first, so that the unequal bytes at the end come from the colours
    // and not from the size.
    ASSERT_EQ(exported->getSize(), ownExport->getSize());
    // The checked picture has to be fetched before this call, as the two states are compared with
    // each other below.
    source->setCheckState(false, path({0, 1}), 3);
    auto const leftOut = picture({0, 1}, 3);
    ASSERT_TRUE(leftOut);
    EXPECT_EQ(bytes(*leftOut), bytes(*ownExport)) << "an unchecked template shows as it is";
    EXPECT_NE(bytes(*exported), bytes(*leftOut)) << "checked, it takes the checked colour";
}
