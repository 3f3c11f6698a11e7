/*
 * Checks how a workspace record tracks, passes on, prints and copies its changes. markChanged
 * fills a list that pairs a type with a change number. collectChangesSince brings newer parts of a
 * source into a target and fills the target's list, while applyChanges lets the target's own list
 * decide what is taken from a source. Structure entries carry change numbers of their own beside
 * that list. The last test covers the comparison rules of the camera, hand and user values.
 */
#include "app/sharing/sWorkspaceState.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

namespace
{

using Quoravex::sWorkspaceState;

TEST(WorkspaceState, markChangedKeepsOneEntryPerType)
{
    sWorkspaceState state;
    state.markChanged(Quoravex::SkinOpacity, 3);
    state.markChanged(Quoravex::PlaneState, 4);
    // The repeated type finds its entry at index 0 and overwrites the number there, 3 becoming 9,
    // so the list stays at two entries in the order of first marking.
    state.markChanged(Quoravex::SkinOpacity, 9);
    ASSERT_EQ(state.mChangedStates.size(), 2u);
    EXPECT_EQ(state.mChangedStates[0].mType, Quoravex::SkinOpacity);
    EXPECT_EQ(state.mChangedStates[0].mChangeNumber, 9);
}

TEST(WorkspaceState, collectsOnlyEntriesNewerThanTheNumberAsUnsigned)
{
    sWorkspaceState source;
    source.mDatasetId = "male";
    source.mSkinOpacity = 0.5f;
    source.mStructureVisibility[7] = {1, 5};
    // As int32_t this number is negative, and a signed comparison would rank it below 5; as
    // unsigned it is 2147483648 and newer. Structure 7 carries exactly 5, which is not newer than
    // 5, so it is left out.
    source.mStructureVisibility[8] = {0, int32_t(0x80000000u)};
    source.mStructureHighlightColors[9] = {zopMath::Color4<unsigned char>(255, 0, 0, 255), 6};
    source.markChanged(Quoravex::AnatomyVisibility, int32_t(0x80000000u));
    source.markChanged(Quoravex::DatasetId, 2);

    sWorkspaceState target;
    target.mStructureHighlightColors[9] = {zopMath::Color4<unsigned char>(1, 2, 3, 4), 1};
    uint32_t newest = 0;
    EXPECT_TRUE(source.collectChangesSince(target, 5, newest));
    EXPECT_EQ(newest, 0x80000000u);
    // DatasetId was marked at 2 and the opacity was not marked at all, yet both values arrive:
    // they are copied without regard to the change list. DatasetId is still missing from the
    // collected types below.
    EXPECT_EQ(target.mDatasetId, "male");
    EXPECT_FLOAT_EQ(target.mSkinOpacity, 0.5f);
    EXPECT_EQ(target.mStructureVisibility.size(), 1u);
    EXPECT_EQ(target.mStructureVisibility.count(8), 1u);
    EXPECT_EQ(target.mStructureHighlightColors[9].mValue.red, 1) << "an existing entry stays";
    ASSERT_EQ(target.getChangedTypes(), std::vector{Quoravex::AnatomyVisibility});

    sWorkspaceState none;
    // Passing the newest number itself leaves nothing above it, so the result is false and no
    // structure entry is taken. The dataset id is copied even then, so a caller has to go by the
    // return value and not by whether the target changed.
    EXPECT_FALSE(source.collectChangesSince(none, int32_t(0x80000000u), newest));
    EXPECT_EQ(none.mDatasetId, "male");
    EXPECT_TRUE(none.mStructureVisibility.empty());
}

TEST(WorkspaceState, applyChangesCopiesTheListedPartsAndRefusesUnknownTypes)
{
    sWorkspaceState source;
    source.mSkinOpacity = 0.25f;
    source.mDatasetId = "brain";
    source.mPlaneStates[1] = {1, 3};

    sWorkspaceState target;
    target.applyChanges(source, 4);
    EXPECT_TRUE(target.mDatasetId.isEmpty()) << "an empty change list copies nothing";

    // The target's list names what to copy. The source has no list here, and its dataset id stays
    // behind because the target does not name it.
    target.markChanged(Quoravex::SkinOpacity, 0);
    target.markChanged(Quoravex::PlaneState, 0);
    target.markChanged(static_cast<Quoravex::WorkspaceStateType>(12), 0);
    // Entries are worked through in list order: opacity and plane state are already copied, and
    // the first entry restamped from 0 to 4, when type 12 throws. A failed call therefore leaves
    // the target partly updated.
    EXPECT_EQ(messageOf([&] { target.applyChanges(source, 4); }), "Unhandled case 12");
    EXPECT_FLOAT_EQ(target.mSkinOpacity, 0.25f);
    EXPECT_EQ(target.mPlaneStates.at(1), (Quoravex::sPlaneStateValue{1, 3}));
    EXPECT_TRUE(target.mDatasetId.isEmpty());
    EXPECT_EQ(target.mChangedStates[0].mChangeNumber, 4);
}

TEST(WorkspaceState, debugStringOfAnEmptyRecord)
{
    // Empty collections print as "none", while an empty dataset id leaves a line of two spaces.
    // Lines end in CRLF, and an unset pose shows the identity rotation.
    EXPECT_EQ(sWorkspaceState().toDebugString(), "Changed states:\r\n  none\r\n"
                                                 "Dataset Id:\r\n  \r\n"
                                                 "Skin Opacity:\r\n  0.00\r\n"
                                                 "Cross Section Transform:\r\n"
                                                 "  T(0.0, 0.0, 0.0)  R:(0.000, 0.000, 0.000, 1.000)\r\n"
                                                 "Model Offset Transform:\r\n"
                                                 "  T(0.0, 0.0, 0.0)  R:(0.000, 0.000, 0.000, 1.000)\r\n"
                                                 "Updated Structure Transforms:\r\n  none\r\n"
                                                 "Updated Structure Visibility:\r\n  none\r\n"
                                                 "Updated Structure Highlight Color:\r\n  none\r\n"
                                                 "Updated Plane States:\r\n  none\r\n");
}

TEST(WorkspaceState, debugStringOfAFilledRecord)
{
    sWorkspaceState state;
    // CameraState leaves a line holding just the indent, whereas AnatomyHighlightColor is printed
    // by name.
    state.markChanged(Quoravex::CameraState, 1);
    state.markChanged(Quoravex::AnatomyHighlightColor, 1);
    state.mDatasetId = "male";
    // 0.125 is exact in binary and lies midway between 0.12 and 0.13; the printed 0.12 shows the
    // tie going to the even digit. The 1.25 below becomes 1.2 in the same way.
    state.mSkinOpacity = 0.125f;
    state.mStructureTransforms[7] = {Quoravex::Pose({1.25f, 2, 3}, {0, 0, 0, 1}), 1};
    state.mStructureVisibility[12345] = {2, 1};
    state.mStructureHighlightColors[7] = {zopMath::Color4<unsigned char>(255, 0, 0, 255), 1};
    // The clip value comes first and the draw value second, the reverse of the printed order, so
    // {1, 3} gives "Draw 3  Clip:1". Plane ids are not padded, while structure ids are filled to
    // four digits.
    state.mPlaneStates[2] = {1, 3};
    std::string const text = state.toDebugString().toStdString();
    EXPECT_NE(text.find("Changed states:\r\n  \r\n  AnatomyHighlightColor\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Skin Opacity:\r\n  0.12\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  0007: T(1.2, 2.0, 3.0)  R:(0.000, 0.000, 0.000, 1.000)\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  12345: 2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  0007: (255, 0, 0, 255)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Updated Plane States:\r\n  2: Draw 3  Clip:1\r\n"), std::string::npos) << text;
}

TEST(WorkspaceState, copiesTakeValuesButNotTheLock)
{
    sWorkspaceState state;
    state.mDatasetId = "male";
    state.markChanged(Quoravex::DatasetId, 3);
    sWorkspaceState copy(state);
    EXPECT_EQ(copy.mDatasetId, "male");
    EXPECT_EQ(copy.getChangedTypes(), state.getChangedTypes());
    // Assigning a record to itself has to return and leave it usable for the reset that follows.
    copy = copy;
    copy.reset();
    EXPECT_TRUE(copy.mDatasetId.isEmpty());
    EXPECT_TRUE(copy.mChangedStates.empty());
}

TEST(WorkspaceState, comparisonTolerances)
{
    Quoravex::sCameraValue a{Quoravex::Pose({0, 0, 0}, {0, 0, 0, 1}), 100, 1, 1000};
    Quoravex::sCameraValue b = a;
    b.mPose.setTranslation(1.0f, 0, 0);
    EXPECT_FALSE(Quoravex::cameraDiffers(a, b)) << "translation tolerance 1.0 is inclusive";
    // b keeps the translation of 1.0 that was just accepted, so the 0.2 of focal distance is what
    // makes the two differ.
    b.mFocalDistance = 100.2f;
    EXPECT_TRUE(Quoravex::cameraDiffers(a, b));

    Quoravex::sHandState hand{1, Quoravex::Pose(), 1.0f};
    Quoravex::sHandState near = hand;
    // A difference of 0.004 counts as equal and one of 0.006 does not, so the tolerance lies
    // between them.
    near.mValue = 1.004f;
    EXPECT_TRUE(hand == near);
    near.mValue = 1.006f;
    EXPECT_FALSE(hand == near);

    Quoravex::QRXUserState user;
    Quoravex::QRXUserState other = user;
    other.mSelectedStructureId = 9;
    EXPECT_TRUE(user == other) << "the selected structure is not compared";
    other.mHeadPose.setRotation({0, 0, 0.001f, 1});
    EXPECT_FALSE(user == other);
}

} // namespace
