#pragma once

#include "core/cErrorProducer.h"
#include "json11.hpp"
#include "math/RigidBodyTransformT.h"
#include "morphidex/MorphidexTypes.h"

#include <map>
#include <vector>

namespace zopMorphidex
{

class cMorphidex;
class cMorphidexStateModel;

// A snapshot of the display state of all structures, stored hierarchically over
// the part-of relationships: a structure in none of the four lists takes the
// state of its part-of parent, an unlisted root is hidden. The pin and
// transform members belong to the application state, which fills them itself.
//
// Snapshots come from saved states, bookmarks and shared states downloaded from
// the web, so every id is treated as untrusted: the whole 16-bit range is
// covered and a cycle in the part-of relationships ends the walk.
class cMorphidexStateModelState : public zopCore::cErrorProducer
{
public:
    using IdList = std::vector<StructureId>;
    using TransformMap = std::map<StructureId, zopMath::RigidBodyTransformT<float>>;
    // Version 1 structure ids to current ones.
    using Version1IdMap = std::multimap<StructureId, StructureId>;

    cMorphidexStateModelState() = default;
    // Copies the six members; the error listeners stay behind.
    cMorphidexStateModelState(cMorphidexStateModelState const& other);
    cMorphidexStateModelState& operator=(cMorphidexStateModelState const& other);
    ~cMorphidexStateModelState() override;

    // Replaces the four structure lists from the model (which needs a database).
    void captureState(std::shared_ptr<cMorphidexStateModel> const& model);
    // Applies the snapshot to the model in one batch.
    void applyState(std::shared_ptr<cMorphidexStateModel> const& model) const;

    IdList const& getVisible() const { return mVisible; }
    IdList const& getHighlighted() const { return mHighlighted; }
    IdList const& getHidden() const { return mHidden; }
    IdList const& getPinned() const { return mPinned; }
    IdList& getIdentifiedPins() { return mIdentifiedPins; }
    TransformMap& getTransforms() { return mTransforms; }

    json11::Json toJSON() const;
    // Replaces all six members. Array elements that are not numbers are skipped.
    void fromJSON(json11::Json const& json);
    // The older form ("visible", "highlighted", "hidden", each with "left",
    // "right" and "unilateral" arrays of version 1 ids).
    void fromVersion1JSON(json11::Json const& json, cMorphidex const& database, Version1IdMap const& idMap);
    // Three texts of "id,state" tokens separated by ";"; tokens without a comma
    // are skipped.
    void fromVersion1Text(zopCore::cString const& left, zopCore::cString const& right,
                          zopCore::cString const& unilateral, cMorphidex const& database,
                          Version1IdMap const& idMap);

private:
    IdList mVisible;
    IdList mHighlighted;
    IdList mHidden;
    IdList mPinned;
    IdList mIdentifiedPins;
    TransformMap mTransforms;
};

} // namespace zopMorphidex
