#pragma once

#include "core/EventBase.h"
#include "json11.hpp"
#include "math/Color4.h"
#include "morphidex/MorphidexTypes.h"

#include <map>

namespace zopMorphidex
{

class cMorphidex;

// The colours of a dataset's identifiable objects: the colour file's colours
// (by object, by structure, or inherited along a relationship type), the colour
// resolved for each object, and the colours the user gave to objects, which win.
class cColorTable
{
public:
    using Color = zopMath::Color4<unsigned char>;
    using ObjectColorMap = std::map<ObjectId, Color>;
    using StructureColorMap = std::map<StructureId, Color>;
    // For each object concerned, its user colour before the change (kClear: none).
    using ColorsChangedEvent = zopCore::EventBase<ObjectColorMap const&>;

    cColorTable() = default;
    // Throws as fromJSON does.
    explicit cColorTable(json11::Json const& json);
    cColorTable(cColorTable const&) = delete;
    cColorTable& operator=(cColorTable const&) = delete;
    virtual ~cColorTable();

    // The user colour unless skipped, else the resolved colour, else kClear.
    Color const& getColor(ObjectId id, bool skipUserColors) const;
    ObjectColorMap const& getColors() const { return mObjectColors; }
    Color getStructureColor(ObjectId id) const;
    ObjectColorMap const& getStructureColors() const { return mUserColors; }
    // Each setter fires the change event, also when nothing changed.
    void setStructureColor(ObjectId id, Color const& color);
    void setStructureColors(ObjectColorMap const& colors);
    void clearStructureColors();

    // Gives each mapped object the colour of its structure, its own file colour
    // or the type colour of its nearest ancestor of the type, in this order.
    void resolveColors(cMorphidex const& database, std::map<StructureId, ObjectId> const& objectIds);

    // Reads the array shape or the object shape ("colors", "structureColors",
    // "typeColors"). A colour key that is not a decimal number throws
    // zopCore::cExceptionBase and leaves the table as it was.
    void fromJSON(json11::Json const& json);
    json11::Json toJSON() const;

    ColorsChangedEvent mColorsChangedEvent;

private:
    bool needsResolution() const;

    ObjectColorMap mObjectColors;
    ObjectColorMap mUserColors;
    ObjectColorMap mColors;
    StructureColorMap mStructureColors;
    StructureColorMap mTypeColors;
    RelationshipType mTypeColorRelationship = 0;
};

} // namespace zopMorphidex
