/*
 * Checks a state model that keeps one byte per object in a texture image 256 pixels wide and
 * reports changes as events. The fixture records the events as maps from id to (new state, old
 * state), so a test compares a whole list of them at once. Outside a batch a change fires its own
 * event; inside one, changes are folded until the outermost endChanges.
 */
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using zopMorphidex::cIdentifiableObjectStateModelEvent;
using zopMorphidex::ObjectId;
using zopVolumeApp::cVolumeAppIdentifiableObjectStateModel;

namespace
{

using Changes = std::map<ObjectId, std::pair<int, int>>;

// A state model with its events recorded as id -> (new state, old state).
class StateModel : public testing::Test
{
protected:
    StateModel()
    {
        mModel.mStateChangedEvent.connect(this,
                                          [this](cIdentifiableObjectStateModelEvent const& event)
                                          {
                                              Changes changes;
                                              for (auto const& [id, change] : event.getChanges())
                                                  changes[id] = {change.mNewState, change.mOldState};
                                              mEvents.push_back(changes);
                                          });
    }

    void setStates(std::vector<std::pair<ObjectId, uint8_t>> const& states)
    {
        for (auto const& [id, state] : states)
            mModel.setState(id, state);
        mEvents.clear();
    }

    cVolumeAppIdentifiableObjectStateModel mModel;
    std::vector<Changes> mEvents;
};

TEST_F(StateModel, textureHoldsOneBytePerObject)
{
    auto const& texture = mModel.getNode();
    zopImaging::cImage const& image = *texture->getImage();
    EXPECT_EQ(image.getWidth(), 256u);
    EXPECT_EQ(image.getHeight(), 1u);
    EXPECT_EQ(image.getColorSpace(), zopImaging::kColorSpaceG);
    EXPECT_EQ(texture->getMinifyFilter(), zopGraphics::cTexture::kNearest);
    EXPECT_EQ(texture->getMagnifyFilter(), zopGraphics::cTexture::kNearest);
    EXPECT_EQ(texture->getWrapS(), zopGraphics::cTexture::kClampToEdge);
    EXPECT_EQ(texture->getWrapT(), zopGraphics::cTexture::kClampToEdge);
    EXPECT_EQ(texture->getUpdateMode(), zopGraphics::cTexture::kUpdateRows);

    // Setting one flag brings in those it depends on: pinned alone is stored as 11, which is 8 + 2
    // + 1, so the object is visible and available too.
    mModel.setState(5, zopMorphidex::kStatePinned);
    EXPECT_EQ(image.getConstData()[5], 11);
    EXPECT_EQ(mModel.getState(5), 11);
    EXPECT_EQ(mEvents, (std::vector<Changes>{{{5, {11, 0}}}}));
    uint32_t first = 0;
    uint32_t last = 0;
    texture->takeChangedRows(first, last);
    EXPECT_EQ(first, 0u);

    mModel.setState(5, 11);
    EXPECT_EQ(mEvents.size(), 1u);
}

TEST_F(StateModel, idsOutsideTheTextureHaveNoState)
{
    zopImaging::cImage const& image = *mModel.getNode()->getImage();
    std::vector<unsigned char> before(image.getConstData(), image.getConstData() + image.getDataSize());
    // 256 is the first id past the row. Cut to one byte, 300 would land on pixel 44, so the whole
    // image is compared with the copy taken before.
    for (ObjectId id : {ObjectId(256), ObjectId(300), ObjectId(65535)})
    {
        mModel.setState(id, 3);
        EXPECT_EQ(mModel.getState(id), 0) << id;
    }
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(std::vector<unsigned char>(image.getConstData(), image.getConstData() + image.getDataSize()),
              before);
}

TEST_F(StateModel, batchesFoldChanges)
{
    mModel.beginChanges();
    mModel.setState(5, 3);
    mModel.setState(5, 0);
    mModel.endChanges();
    EXPECT_TRUE(mEvents.empty());

    // Object 7 goes 0, 1, 3 and is reported once as (3, 0): the newest state and the one before
    // the batch. The inner endChanges fires nothing.
    mModel.beginChanges();
    mModel.setState(7, 1);
    mModel.beginChanges();
    mModel.setState(8, 2);
    mModel.setState(7, 2);
    mModel.endChanges();
    EXPECT_TRUE(mEvents.empty());
    mModel.endChanges();
    EXPECT_EQ(mEvents, (std::vector<Changes>{{{7, {3, 0}}, {8, {3, 0}}}}));

    // An endChanges without a batch must not upset the nesting: the next setState still fires at
    // once.
    mModel.endChanges();
    mModel.setState(9, 1);
    EXPECT_EQ(mEvents.size(), 2u);
}

TEST_F(StateModel, flagsOnAllObjectsLeaveAbsentObjectsAlone)
{
    setStates({{1, 1}, {2, 3}, {3, 15}});
    // Hiding also takes away the highlighted and pinned flags, so 3 and 15 both end at 1. Object 1
    // was at 1 already and is missing from the event.
    mModel.setAllVisible(false);
    EXPECT_EQ((std::vector<int>{mModel.getState(1), mModel.getState(2), mModel.getState(3)}),
              (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(mEvents, (std::vector<Changes>{{{2, {1, 3}}, {3, {1, 15}}}}));

    setStates({{2, 0}, {3, 0}});
    mModel.setAllVisible(true);
    EXPECT_EQ(mModel.getState(1), 3);
    EXPECT_EQ(mModel.getState(2), 0);

    mModel.setState(1, 0);
    mEvents.clear();
    mModel.setFlagOnAllObjects(zopMorphidex::kStatePinned, true);
    EXPECT_TRUE(mEvents.empty());

    setStates({{4, 7}, {5, 3}});
    mModel.beginChanges();
    // Object 4 goes from 7 to 3 and back to 7, and 5 was not highlighted, so the batch ends with
    // no net change.
    mModel.clearHighlighting();
    mModel.setState(4, 7);
    mModel.endChanges();
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(StateModel, countsAndListsSkipObjectZero)
{
    setStates({{0, 1}, {4, 1}, {9, 4}, {255, 2}});
    EXPECT_EQ(mModel.getState(0), 1);
    // Object 0 keeps its state but is left out. The other three count as available, because 4 and
    // 2 are stored with the lower flags they need.
    EXPECT_EQ(mModel.countObjectsWithFlags(zopMorphidex::kStateAvailable), 3u);
    EXPECT_EQ(mModel.getObjectsWithFlags(zopMorphidex::kStateHighlighted), (std::vector<ObjectId>{9}));
    EXPECT_EQ(mModel.getObjectsWithFlags(zopMorphidex::kStateVisible), (std::vector<ObjectId>{9, 255}));

    mModel.clearStates();
    EXPECT_EQ(mModel.getState(0), 0);
    EXPECT_EQ(mModel.countObjectsWithFlags(0xFF), 0u);
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(StateModel, cloneOwnsItsImage)
{
    setStates({{6, 3}});
    // The copy is made inside an open batch; writes on either side afterwards must not show on the
    // other.
    mModel.beginChanges();
    auto copy = mModel.clone();
    mModel.setState(6, 1);
    EXPECT_EQ(copy->getState(6), 3);
    copy->setState(7, 1);
    EXPECT_EQ(mModel.getState(7), 0);
    EXPECT_NE(static_cast<cVolumeAppIdentifiableObjectStateModel&>(*copy).getNode()->getImage(),
              mModel.getNode()->getImage());
    mModel.endChanges();
}

} // namespace
