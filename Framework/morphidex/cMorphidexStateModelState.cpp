/*
 * Turns the display state of a structure model into short id lists and writes such lists back to a
 * model. Capturing walks down from the part-of roots and lists a structure only where its flags
 * differ from its parent's, so a uniform subtree is not walked. Applying loads the lists into a
 * table of flags by id, hands values down from parent to child and lets states shared by the
 * children rise again. Version 1 input also needs a database and an id map; its text form is first
 * rewritten as version 1 JSON, so both older forms go through the same conversion.
 */
#include "morphidex/cMorphidexStateModelState.h"

#include "core/StringToInt.h"
#include "core/cStringTokenizer.h"
#include "math/MathJSON.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/RelationshipWalk.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <array>

namespace zopMorphidex
{

namespace
{

// The structures that are no structure's part, in list order.
StructureList partOfRoots(cMorphidex const& database)
{
    // The index tells whether a structure is a child in some part-of relationship, so the whole
    // list must be indexed before the first root can be picked.
    cRelationshipIndex index(kRelationshipPartOf, database.getStructureList());
    StructureList roots;
    for (auto const& structure : database.getStructureList())
        if (!index.hasRelated(structure))
            roots.push_back(structure);
    return roots;
}

json11::Json idArray(std::vector<StructureId> const& ids)
{
    json11::Json::array array;
    array.reserve(ids.size());
    for (StructureId id : ids)
        array.push_back(static_cast<int>(id));
    return array;
}

// A missing key or a value that is not an array gives an empty list, because json11 then returns
// empty array_items(). Fractions are cut to their whole part. Duplicates stay and no id is looked
// up, so the result may name structures a database lacks.
std::vector<StructureId> readIds(json11::Json const& json)
{
    std::vector<StructureId> ids;
    for (auto const& element : json.array_items())
        if (element.is_number())
            ids.push_back(lowSixteenBits(element.int_value()));
    return ids;
}

// Depth-first capture over the part-of children, on the heap-stacked walk (a
// chain of any depth in a hostile database is safe). The path holds the
// structures above the current one, so a part-of cycle is not entered twice while
// a structure with two parents is still seen under each.
struct sCapture
{
    cMorphidexStateModel const& mModel;
    cMorphidexStateModelState::IdList& mVisible;
    cMorphidexStateModelState::IdList& mHighlighted;
    cMorphidexStateModelState::IdList& mHidden;
    cMorphidexStateModelState::IdList& mPinned;
    StructureIdSet mPath;
    // The flags of the structures on the path, innermost last.
    std::vector<uint8_t> mPathFlags;

    void capture(StructurePtr const& root)
    {
        // False means that nothing below the root differs and nothing was pushed, so there is no
        // path to unwind.
        if (!enter(root, 0))
            return;
        walkRelationships(
            *root, {kRelationshipPartOf},
            [this](StructurePtr const& child, RelationshipType)
            {
                // Tested before enter, which would otherwise record the structure again and push
                // it a second time.
                if (mPath.test(child->getId()))
                    return eWalkStep::kSkip;
                // enter pushes exactly when the walk descends, so the last entry of mPathFlags
                // belongs to the parent of this child.
                return enter(child, mPathFlags.back()) ? eWalkStep::kDescend : eWalkStep::kSkip;
            },
            [this](cStructure const& done)
            {
                // Undoes both pushes of enter, so that the next sibling is compared with its own
                // parent again.
                mPath.reset(done.getId());
                mPathFlags.pop_back();
            });
    }

    // Records the structure where it differs from its parent; true when its
    // children differ among themselves and must be visited.
    bool enter(StructurePtr const& structure, uint8_t parentFlags)
    {
        // A structure with no state of its own is represented by the OR of its subtree. With an
        // own state of 0 and any = 3 it counts as 3.
        uint8_t own = mModel.getState(structure);
        uint8_t common = 0;
        uint8_t any = 0;
        mModel.getSubtreeStates(structure, kRelationshipPartOf, nullptr, common, any);
        uint8_t flags = own != 0 ? own : any;
        // Only a root arrives with parentFlags 0: enter returns true only if any is non-zero, and
        // then the pushed flags are non-zero too. Below a parent with 3, a child with 3 stays
        // unlisted and a child with 1 is listed. A root with 1 stays unlisted, since unlisted
        // roots count as hidden anyway.
        if (parentFlags != 0 ? flags != parentFlags : flags >= 2)
            record(structure->getId(), flags);
        // A bit in any but not in common is held by some of the non-zero states and not by others.
        // States 3 and 1 give any = 3 and common = 1, which leaves 2, so the children are visited;
        // 3 and 3 leave 0 and the walk stops here.
        if ((any & ~common) == 0)
            return false;
        mPath.set(structure->getId());
        mPathFlags.push_back(flags);
        return true;
    }

    // Pinned is independent of the other lists, so a pinned and highlighted structure goes into
    // two of them. Among the rest the strongest flag wins, and flags of 0 add nothing. A structure
    // met under two parents can be listed twice, which does no harm because markListed ORs the
    // bits.
    void record(StructureId id, uint8_t flags)
    {
        if (flags & kStatePinned)
            mPinned.push_back(id);
        if (flags & kStateHighlighted)
            mHighlighted.push_back(id);
        else if (flags & kStateVisible)
            mVisible.push_back(id);
        else if (flags & kStateAvailable)
            mHidden.push_back(id);
    }
};

// Applies the listed states down the part-of children (a structure takes its
// parent's value unless listed) and, on the way back up, gives a structure the
// states all its children share. The same heap-stacked walk and cycle path as the
// capture.
struct sApply
{
    cMorphidexStateModel& mModel;
    // Indexed by any 16-bit structure id.
    std::array<uint8_t, 65536> mListed{};
    StructureIdSet mPath;

    // An open structure whose children are being visited. mValue is what the children inherit,
    // mTakesPart tells whether the model is written for this structure, and mShared collects the
    // AND of what the children hand back.
    struct sFrame
    {
        StructurePtr mStructure;
        uint8_t mValue;
        bool mTakesPart;
        // Starting value of the AND: children with 3 and 1 give 7 & 3 & 1 = 1. Bits above the
        // lowest three cannot rise to a parent.
        uint8_t mShared = 7;
        bool mAnyChild = false;
    };
    std::vector<sFrame> mFrames;

    void apply(StructurePtr const& root)
    {
        // With no parent to inherit from, an unlisted root gets the value 0.
        sFrame frame = enter(root, 0);
        if (!root->getRelationship(kRelationshipPartOf))
            return;
        // The frame must be open before the walk starts, because the child callback reads
        // mFrames.back().
        open(*root, frame);
        walkRelationships(
            *root, {kRelationshipPartOf},
            [this](StructurePtr const& child, RelationshipType)
            {
                if (mPath.test(child->getId()))
                    return eWalkStep::kSkip;
                sFrame childFrame = enter(child, mFrames.back().mValue);
                if (child->getRelationship(kRelationshipPartOf))
                {
                    open(*child, childFrame);
                    return eWalkStep::kDescend;
                }
                // A leaf hands its value up at once. A structure with children does so in close,
                // after they have reported.
                joinParent(childFrame.mValue);
                return eWalkStep::kSkip;
            },
            [this](cStructure const& done) { close(done); });
    }

    sFrame enter(StructurePtr const& structure, uint8_t parentValue)
    {
        // A listed value replaces the inherited one and is not added to it: under a parent with 3,
        // a structure whose listed value is 1 gets 1.
        uint8_t listed = withImpliedFlags(mListed[structure->getId()], true);
        uint8_t current = mModel.getState(structure);
        // A structure without the available flag is not written, but its frame still carries the
        // value, so available structures below it receive it.
        sFrame frame{structure, listed != 0 ? listed : parentValue, (current & kStateAvailable) != 0};
        if (frame.mTakesPart)
        {
            // Writing 0 as the state would also drop the available flag, on which mTakesPart
            // depends; taking away the visible flag is the narrower change.
            if (frame.mValue != 0)
                mModel.setState(structure, frame.mValue);
            else
                mModel.setFlags(structure, kStateVisible, false);
        }
        return frame;
    }

    void open(cStructure const& structure, sFrame const& frame)
    {
        mPath.set(structure.getId());
        mFrames.push_back(frame);
    }

    // What every child shares; a child that closes a cycle is not applied again
    // and does not count.
    void close(cStructure const& structure)
    {
        // Copied, because pop_back destroys the element and the frame is still needed below.
        sFrame frame = mFrames.back();
        mFrames.pop_back();
        mPath.reset(structure.getId());
        // Without a counted child the result is 0 and not the starting 7, which would otherwise
        // pass for a state shared by children.
        uint8_t shared = frame.mAnyChild ? frame.mShared : 0;
        // Written only when the children share a bit the structure lacks. With a value of 1 and
        // children of 3 and 7, shared is 3 and 3 & ~1 = 2, so the state becomes 3.
        if (frame.mTakesPart && (shared & ~frame.mValue) != 0)
            mModel.setState(frame.mStructure, shared);
        // The frame is already popped, so this reaches the parent. It passes on what the children
        // share, not the structure's own value.
        joinParent(shared);
    }

    void joinParent(uint8_t shared)
    {
        // The stack is empty once the root itself has been closed.
        if (mFrames.empty())
            return;
        mFrames.back().mShared &= shared;
        mFrames.back().mAnyChild = true;
    }
};

// Bits are ORed per id, so an id in several lists collects their flags and repeated ids change
// nothing.
void markListed(std::array<uint8_t, 65536>& table, std::vector<StructureId> const& ids, uint8_t bit)
{
    for (StructureId id : ids)
        table[id] |= bit;
}

// One version 1 list ("left", "right", "unilateral" of one key) into current ids.
struct sVersion1Reader
{
    cMorphidexStateModelState& mState;
    cMorphidex const& mDatabase;
    cMorphidexStateModelState::Version1IdMap const& mIdMap;

    void read(json11::Json const& json, std::vector<StructureId>& list)
    {
        convert(json["left"], 1, list);
        convert(json["right"], 2, list);
        convert(json["unilateral"], 0, list);
    }

    // One old id may map to several current ones. If 7 maps to 20 on side 1 and 21 on side 2,
    // "left" yields 20, "right" yields 21 and "unilateral", with side 0, yields both. An old id
    // without a mapping is dropped silently, while a mapped id the database lacks is reported and
    // the loop goes on.
    void convert(json11::Json const& oldIds, int side, std::vector<StructureId>& list)
    {
        for (StructureId oldId : readIds(oldIds))
        {
            auto [first, last] = mIdMap.equal_range(oldId);
            for (auto entry = first; entry != last; ++entry)
            {
                StructurePtr structure = mDatabase.getStructure(entry->second);
                if (!structure)
                    mState.reportError("Structure identifier " +
                                           zopCore::cString(static_cast<int>(entry->second)) +
                                           " not found in structure id map (v1 structure: " +
                                           zopCore::cString(static_cast<int>(oldId)) + ")",
                                       true);
                else if (side == 0 || structure->getSide() == side)
                    list.push_back(entry->second);
            }
        }
    }
};

// "id,state;id,state" into the three version 1 lists of one side.
void readVersion1Text(zopCore::cString const& text, json11::Json::array& highlighted,
                      json11::Json::array& visible, json11::Json::array& hidden)
{
    // For example, "12,3;15,2;18,0" puts 12 in highlighted, 15 in visible and 18 in hidden. States
    // above 3 also count as highlighted, and those below 2 as hidden.
    zopCore::cStringTokenizer tokens(text, ";", false);
    while (tokens.hasMoreTokens())
    {
        zopCore::cString token = tokens.nextToken();
        int comma = token.indexOf(u',');
        if (comma < 0)
            continue;
        int id = zopCore::stringToInt(token.substring(0, comma - 1));
        int state = zopCore::stringToInt(token.substring(comma + 1));
        (state >= 3 ? highlighted : state == 2 ? visible : hidden).push_back(id);
    }
}

} // namespace

cMorphidexStateModelState::cMorphidexStateModelState(cMorphidexStateModelState const& other)
    : zopCore::cErrorProducer(), mVisible(other.mVisible), mHighlighted(other.mHighlighted),
      mHidden(other.mHidden), mPinned(other.mPinned), mIdentifiedPins(other.mIdentifiedPins),
      mTransforms(other.mTransforms)
{
}

// The base class is not assigned, so the target keeps its own error listeners.
cMorphidexStateModelState& cMorphidexStateModelState::operator=(cMorphidexStateModelState const& other)
{
    mVisible = other.mVisible;
    mHighlighted = other.mHighlighted;
    mHidden = other.mHidden;
    mPinned = other.mPinned;
    mIdentifiedPins = other.mIdentifiedPins;
    mTransforms = other.mTransforms;
    return *this;
}

cMorphidexStateModelState::~cMorphidexStateModelState() = default;

void cMorphidexStateModelState::captureState(std::shared_ptr<cMorphidexStateModel> const& model)
{
    // Leaves the previous snapshot as it was. The lists are cleared only once there is something
    // to capture, and the identified pins and transforms are not touched at all.
    if (!model || !model->getMorphidex())
        return;
    mVisible.clear();
    mHighlighted.clear();
    mHidden.clear();
    mPinned.clear();
    auto capture =
        std::unique_ptr<sCapture>(new sCapture{*model, mVisible, mHighlighted, mHidden, mPinned, {}, {}});
    for (auto const& root : partOfRoots(*model->getMorphidex()))
        capture->capture(root);
}

void cMorphidexStateModelState::applyState(std::shared_ptr<cMorphidexStateModel> const& model) const
{
    if (!model || !model->getMorphidex() || !model->getIdentifiableObjectStateModel())
        return;
    // On the heap, because the table of listed flags alone takes 65536 bytes.
    auto application = std::unique_ptr<sApply>(new sApply{*model, {}, {}, {}});
    markListed(application->mListed, mHidden, kStateAvailable);
    markListed(application->mListed, mVisible, kStateVisible);
    markListed(application->mListed, mHighlighted, kStateHighlighted);
    markListed(application->mListed, mPinned, kStatePinned);
    StructureList roots = partOfRoots(*model->getMorphidex());
    // The walk may write a structure twice, on the way down and again in close; the batch brackets
    // all these writes.
    model->beginChanges();
    for (auto const& root : roots)
        application->apply(root);
    model->endChanges();
}

// Empty members get no key. fromJSON reads a missing key as empty, so the lists survive the round
// trip.
json11::Json cMorphidexStateModelState::toJSON() const
{
    json11::Json::object object;
    auto addList = [&](char const* key, std::vector<StructureId> const& ids)
    {
        if (!ids.empty())
            object[key] = idArray(ids);
    };
    addList("visible", mVisible);
    addList("highlighted", mHighlighted);
    addList("hidden", mHidden);
    addList("pinned", mPinned);
    addList("identifiedPins", mIdentifiedPins);
    if (!mTransforms.empty())
    {
        json11::Json::object transforms;
        // JSON object keys are text, so the id is written in decimal and parsed back by fromJSON.
        for (auto const& [id, transform] : mTransforms)
            transforms[std::to_string(id)] = zopUtilities::rigidBodyTransformToJSON(transform, false, true);
        object["transforms"] = transforms;
    }
    return object;
}

void cMorphidexStateModelState::fromJSON(json11::Json const& json)
{
    mVisible = readIds(json["visible"]);
    mHighlighted = readIds(json["highlighted"]);
    mHidden = readIds(json["hidden"]);
    mPinned = readIds(json["pinned"]);
    mIdentifiedPins = readIds(json["identifiedPins"]);
    mTransforms.clear();
    for (auto const& [key, value] : json["transforms"].object_items())
        mTransforms[lowSixteenBits(zopCore::stringToInt(key))] =
            zopUtilities::jsonToRigidBodyTransform(value);
}

void cMorphidexStateModelState::fromVersion1JSON(json11::Json const& json, cMorphidex const& database,
                                                 Version1IdMap const& idMap)
{
    // The version 1 form carries no pins or transforms, so those members end up empty and nothing
    // of an earlier snapshot remains.
    mVisible.clear();
    mHighlighted.clear();
    mHidden.clear();
    mPinned.clear();
    mIdentifiedPins.clear();
    mTransforms.clear();
    sVersion1Reader reader{*this, database, idMap};
    reader.read(json["visible"], mVisible);
    reader.read(json["highlighted"], mHighlighted);
    reader.read(json["hidden"], mHidden);
}

void cMorphidexStateModelState::fromVersion1Text(zopCore::cString const& left, zopCore::cString const& right,
                                                 zopCore::cString const& unilateral,
                                                 cMorphidex const& database, Version1IdMap const& idMap)
{
    json11::Json::object highlighted;
    json11::Json::object visible;
    json11::Json::object hidden;
    // Pairs the key of a side with a pointer to its text, which avoids copying the strings.
    std::pair<char const*, zopCore::cString const*> const sides[] = {
        {"left", &left}, {"right", &right}, {"unilateral", &unilateral}};
    for (auto const& [side, text] : sides)
    {
        json11::Json::array highlightedIds;
        json11::Json::array visibleIds;
        json11::Json::array hiddenIds;
        readVersion1Text(*text, highlightedIds, visibleIds, hiddenIds);
        highlighted[side] = highlightedIds;
        visible[side] = visibleIds;
        hidden[side] = hiddenIds;
    }
    fromVersion1JSON(
        json11::Json::object{{"highlighted", highlighted}, {"visible", visible}, {"hidden", hidden}},
        database, idMap);
}

} // namespace zopMorphidex
