/*
 * Exercises cState as a plain record: how it is created, how its setters report changes, how it is
 * copied and how it is reset. Listeners on the record's events count or collect what is fired, so
 * the tests can tell a silent operation from a reported one. Expected values are read back through
 * the getters and, for the version after a reset, through the written JSON.
 */
#include "StateFixture.h"

#include "app/state/cState.h"
#include "volumeapp/cPin.h"

#include <gtest/gtest.h>

using namespace Quoravex;

namespace
{

class StateRecordTest : public StateFixture
{
};

TEST_F(StateRecordTest, NewRecordsAreEmptyWithTheirOwnIdentifiers)
{
    cState first;
    cState second;
    EXPECT_NE(first.getIdentifier(), second.getIdentifier());
    EXPECT_EQ(36, first.getIdentifier().length());
    EXPECT_EQ(first.getIdentifier(), first.getIdentifier().toUpperCase());
    EXPECT_EQ(kStateEmpty, first.getStatus());
    EXPECT_EQ("3.0", first.getVersion().toString());

    int changes = 0;
    first.mChangeEvent.connect(&changes, [&](int) { ++changes; });
    zopCore::cString before = first.getIdentifier();
    // The identifier changes without a change event, so a listener that caches it has to read it
    // again.
    first.regenerateIdentifier();
    EXPECT_NE(before, first.getIdentifier());
    EXPECT_EQ(0, changes);

    // A record made from a URI alone is pending, which sets it apart from both the empty and the
    // ready status.
    EXPECT_EQ(kStatePending, cState(zopIO::cURI("https://example.org/share/1")).getStatus());
}

TEST_F(StateRecordTest, SettersFireOnlyOnChangeAndNameChangesCanBeVetoed)
{
    cState state;
    std::vector<int> changes;
    state.mChangeEvent.connect(&changes, [&](int mask) { changes.push_back(mask); });
    bool veto = true;
    // The listener answers through the reference parameter and reads the captured flag at each
    // call, so clearing veto later lets names through without reconnecting.
    state.mWillChangeNameEvent.connect(&veto, [&](zopCore::cString, bool& refuse) { refuse = veto; });

    state.setName("Heart");
    EXPECT_TRUE(state.getName().isEmpty());
    veto = false;
    state.setName("Heart");
    state.setName("Heart");
    state.setDescription("Front view");
    state.setThumbnailURI(zopIO::cURI("a.png"));
    state.setURI(zopIO::cURI("https://example.org/share/1"));
    state.setURI(zopIO::cURI("https://example.org/share/1"));
    // Seven calls after the veto is lifted or refused names aside give four events: 1 for the
    // name, 2 for the description, 4 for the thumbnail and 8 for the URI. The refused name and
    // both repeated values add nothing.
    EXPECT_EQ((std::vector<int>{1, 2, 4, 8}), changes);
    EXPECT_EQ("/share/1", state.getURIPath());

    // An empty value means no entry: here it must not create one for an unknown key, and below it
    // removes the one that exists.
    state.setExtraData("absent", "");
    state.setExtraData("key", "value");
    EXPECT_EQ("value", state.getExtraData("key"));
    state.setExtraData("key", "");
    EXPECT_TRUE(state.getExtraDataMap().empty());
}

TEST_F(StateRecordTest, CopyMirrorsTheSourceWithoutSharingPins)
{
    cState source;
    source.setName("Source");
    source.setUserTag(7);
    source.setExtraData("k", "v");
    auto pins = std::make_shared<cPinState>(zopVolumeApp::kPinSetTypeUser3D);
    pins->setPins({std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 12, nullptr)});
    source.setUserPinState(pins);

    cState target;
    // Gives the target a part the source lacks, so the copy has something to clear.
    target.set3DState(std::make_shared<c3DState>());
    target.copy(source);
    EXPECT_EQ(source.getIdentifier(), target.getIdentifier());
    EXPECT_EQ("Source", target.getName());
    EXPECT_EQ(7, target.getUserTag());
    EXPECT_EQ("v", target.getExtraData("k"));
    // A part the source lacks is not kept, so applying the copy shows the source.
    EXPECT_EQ(nullptr, target.get3DState());
    ASSERT_EQ(1u, target.getUserPinState()->getPins().size());
    // The pins are different objects with the same structure id, so editing a pin in one record
    // leaves the other record alone.
    EXPECT_NE(pins->getPins()[0], target.getUserPinState()->getPins()[0]);
    EXPECT_EQ(12, target.getUserPinState()->getPins()[0]->getStructureId());
}

TEST_F(StateRecordTest, ResetEmptiesSilentlyAndKeepsTheIdentifier)
{
    cState state(json11::Json::object{{"version", "3.0"}, {"name", "Ready"}});
    ASSERT_EQ(kStateReady, state.getStatus());
    zopCore::cString identifier = state.getIdentifier();
    int statusEvents = 0;
    state.mStatusEvent.connect(&statusEvents, [&](int) { ++statusEvents; });
    state.reset();
    EXPECT_EQ(kStateEmpty, state.getStatus());
    // The status went from ready to empty without an event, so whoever resets a record has to tell
    // its observers.
    EXPECT_EQ(0, statusEvents);
    EXPECT_EQ(identifier, state.getIdentifier());
    EXPECT_TRUE(state.getName().isEmpty());
    EXPECT_EQ(nullptr, state.get3DState());
    EXPECT_TRUE(state.getVersion().isEmpty());
    // A version without components is written ".0".
    EXPECT_EQ(state.outputJSON(OutputAll)["version"].string_value(), ".0");
}

} // namespace
