/*
 * Checks the state and change events of mesh models, and of the kind that puts off reading its
 * file until it is first shown. An event recorder is attached once a model has its starting state,
 * so it sees just the changes a test makes. Setters are called with both new and repeated values
 * to show that events follow real changes. For delayed models, a counting producer shows when the
 * file is opened.
 */
#include "ModelFixtures.h"
#include "TempFolder.h"
#include "core/cExceptionBase.h"
#include "volumeapp/cDelayedMeshModel.h"
#include "volumeapp/cMeshModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopVolumeApp;

namespace
{

// Each call builds a separate mesh with the same content, so two results are equal in shape but
// differ as pointers. The bounding box runs from (0, 0, 0) to (2, 3, 1).
std::shared_ptr<kwrGeometry::cTriangleMesh> triangleMesh()
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    mesh->addVertex({0, 0, 0});
    mesh->addVertex({2, 0, 0});
    mesh->addVertex({0, 3, 1});
    mesh->addTriangle(0, 1, 2);
    return mesh;
}

// Records the model's events from construction on. The handlers hold this object's address, so it
// must not be copied or moved while connected.
struct sEvents
{
    std::vector<bool> mVisibility;
    std::vector<bool> mHighlight;
    std::vector<std::pair<float, float>> mOpacity;
    int mNodeChanges = 0;

    explicit sEvents(cModel& model)
    {
        model.mVisibilityChangedEvent.connect(this, [this](cModel&, bool v) { mVisibility.push_back(v); });
        model.mHighlightChangedEvent.connect(this, [this](cModel&, bool v) { mHighlight.push_back(v); });
        model.mOpacityChangedEvent.connect(this,
                                           [this](cModel&, float n, float o) {
                                               mOpacity.push_back({n, o});
                                           });
        model.mNodeChangedEvent.connect(this, [this](cModel&, cModel::NodePtr const&) { ++mNodeChanges; });
    }
};

} // namespace

TEST(ModelTest, OpacityChangesOnlyWhenItsByteChanges)
{
    struct sCase
    {
        float mStart;
        float mNew;
        bool mFires;
    };
    // Opacity is compared as a byte with the fraction cut off. With a scale of 255, 0.5 and 0.501
    // give 127.5 and 127.8, both 127, so nothing fires; 0.999 gives 254.7, cut to 254 against 255,
    // so it fires; 0.003 gives 0.8 and stays at 0.
    for (sCase const& c : {sCase{0.5f, 0.501f, false}, sCase{1.0f, 0.999f, true}, sCase{1.0f, 0.0f, true},
                           sCase{0.0f, 0.003f, false}})
    {
        cMeshModel model("m", 3, triangleMesh());
        model.setOpacity(c.mStart);
        sEvents events(model);
        model.setOpacity(c.mNew);
        SCOPED_TRACE(c.mNew);
        if (c.mFires)
        {
            ASSERT_EQ(events.mOpacity.size(), 1u);
            EXPECT_FLOAT_EQ(events.mOpacity[0].first, c.mNew);
            // The event carries the new value first and the old one second.
            EXPECT_FLOAT_EQ(events.mOpacity[0].second, c.mStart);
            EXPECT_FLOAT_EQ(model.getOpacity(), c.mNew);
        }
        else
        {
            EXPECT_TRUE(events.mOpacity.empty());
            // A change too small to fire is dropped altogether: the stored opacity keeps its
            // starting value, so tiny steps do not add up.
            EXPECT_FLOAT_EQ(model.getOpacity(), c.mStart);
        }
    }
}

TEST(ModelTest, HighlightFiresOnlyOnChange)
{
    cMeshModel model("m", 3, triangleMesh());
    sEvents events(model);
    // A new model is not highlighted, so this call changes nothing and must stay silent.
    model.setHighlighted(false);
    model.setHighlighted(true);
    model.setHighlighted(true);
    EXPECT_EQ(events.mHighlight, std::vector<bool>{true});
    EXPECT_TRUE(model.isHighlighted());
}

TEST(ModelTest, DescriptiveNameFallsBackToTheObjectId)
{
    EXPECT_EQ(cMeshModel("Liver", 12, triangleMesh()).getDescriptiveName(), zopCore::cString("Liver"));
    EXPECT_EQ(cMeshModel("", 12, triangleMesh()).getDescriptiveName(), zopCore::cString("12"));
    // With neither a name nor a nonzero id, a fixed text is left as the last resort.
    EXPECT_EQ(cMeshModel("", 0, triangleMesh()).getDescriptiveName(), zopCore::cString("cModel"));
}

TEST(MeshModelTest, SetMeshReplacesTheOnlyChildOnceAndRefusesNoMesh)
{
    auto mesh = triangleMesh();
    cMeshModel model("m", 3, mesh);
    EXPECT_EQ(model.getStructureId(), 3);
    ASSERT_EQ(model.getNodes().count(), 1u);
    EXPECT_EQ(model.getNodes()[0], model.getMeshNode());
    EXPECT_EQ(model.getNode(), model.getMeshNode());

    sEvents events(model);
    model.setMesh(mesh);
    // Setting the mesh it already holds is no change. The other mesh below has equal content but
    // is a different object, and that does count.
    EXPECT_EQ(events.mNodeChanges, 0);
    auto other = triangleMesh();
    model.setMesh(other);
    EXPECT_EQ(events.mNodeChanges, 1);
    ASSERT_EQ(model.getNodes().count(), 1u);
    EXPECT_EQ(model.getMeshNode()->getTriangleMesh(), other);

    try
    {
        model.setMesh(nullptr);
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "no mesh accepted";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), zopCore::cString("Mesh model must contain valid mesh object."));
    }
    EXPECT_THROW(cMeshModel("m", 1, nullptr), zopCore::cExceptionBase);
}

TEST(MeshModelTest, VisibilityMovesMeshAndNodeTogether)
{
    cMeshModel model("m", 3, triangleMesh());
    sEvents events(model);
    EXPECT_TRUE(model.isVisible());
    model.setVisible(true);
    model.setVisible(false);
    model.setVisible(false);
    // Of the three calls, one changes the state: the model starts visible, and hiding it twice
    // fires once.
    EXPECT_EQ(events.mVisibility, std::vector<bool>{false});
    EXPECT_FALSE(model.getMeshNode()->isEnabled());
    EXPECT_FALSE(model.getMeshNode()->getTriangleMesh()->isVisible());
}

TEST(MeshModelTest, BoundsComeFromTheMeshAndStayCached)
{
    auto mesh = triangleMesh();
    cMeshModel model("m", 3, mesh);
    cModel::Bounds const box = model.getBounds();
    EXPECT_EQ(box.minimum, (zopMath::Vector3<float>{0, 0, 0}));
    EXPECT_EQ(box.maximum, (zopMath::Vector3<float>{2, 3, 1}));
    mesh->addVertex({10, 10, 10});
    // The mesh has grown and is asked for its box again, yet the model keeps returning the box
    // from its first query.
    mesh->getBoundingBox(true);
    EXPECT_EQ(model.getBounds(), box);
}

TEST(DelayedMeshModelTest, ReadsItsFileOnceOnFirstShow)
{
    TempFolder folder;
    // The .stl file holds valid OBJ text, so its zero vertices below come from the extension and
    // not from the content. The upper-case names show that case does not matter.
    for (char const* name : {"a.obj", "b.OBJ", "c.stl"})
        folder.write(name, triangleObj());
    for (char const* name : {"d.iv", "e.IV"})
        folder.write(name, squareIv());
    struct sCase
    {
        char const* mName;
        uint32_t mVertices;
    };
    for (sCase const& c :
         {sCase{"a.obj", 3}, sCase{"b.OBJ", 3}, sCase{"d.iv", 4}, sCase{"e.IV", 4}, sCase{"c.stl", 0}})
    {
        SCOPED_TRACE(c.mName);
        auto producer = std::make_shared<cCountingProducer>(folder.path());
        cDelayedMeshModel model("m", 4, producer, c.mName);
        EXPECT_FALSE(model.isVisible());
        EXPECT_FALSE(model.getMeshNode()->isEnabled());
        EXPECT_EQ(model.getMeshNode()->getTriangleMesh()->getVertexCount(), 0u);

        sEvents events(model);
        // Hiding a model that is already hidden neither opens the file nor fires an event.
        model.setVisible(false);
        EXPECT_EQ(producer->opens(), 0);
        model.setVisible(true);
        model.setVisible(false);
        model.setVisible(true);
        // One open covers both shows. For the .stl name no stream is opened, yet the model counts
        // as loaded, becomes visible and still reports its one node change.
        EXPECT_EQ(producer->opens(), c.mVertices ? 1 : 0);
        EXPECT_TRUE(model.isLoaded());
        EXPECT_EQ(model.getMeshNode()->getTriangleMesh()->getVertexCount(), c.mVertices);
        EXPECT_EQ(events.mVisibility, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(events.mNodeChanges, 1);
        EXPECT_TRUE(model.getMeshNode()->isEnabled());
    }
}

TEST(DelayedMeshModelTest, FailedReadKeepsTheFileForAnotherTry)
{
    TempFolder folder;
    folder.write("bad.obj", brokenObj());
    auto producer = std::make_shared<cCountingProducer>(folder.path());
    cDelayedMeshModel model("m", 4, producer, "bad.obj");
    // The exception leaves the model hidden and unloaded, so the next show starts the read again
    // instead of presenting an empty mesh.
    EXPECT_THROW(model.setVisible(true), zopCore::cExceptionBase);
    EXPECT_FALSE(model.isLoaded());
    EXPECT_FALSE(model.isVisible());
    folder.write("bad.obj", triangleObj());
    model.setVisible(true);
    // The failed attempt opened the file as well, so the successful one is the second.
    EXPECT_EQ(producer->opens(), 2);
    EXPECT_TRUE(model.isVisible());
    EXPECT_EQ(model.getMeshNode()->getTriangleMesh()->getVertexCount(), 3u);
}
