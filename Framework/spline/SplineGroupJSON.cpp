/*
 * Reads and writes spline groups as JSON and links their attachments. Loading takes two phases:
 * splineFromJSON builds each spline and records its attachments as pairs of UUIDs, then
 * createSplinedStructure resolves them through the database, which must by then hold all the
 * splines involved. Saving goes the other way, turning the ids in the splined structure back into
 * UUIDs. Bad data and unresolved attachments are reported by throwing cExceptionBase.
 */
#include "spline/SplineGroupJSON.h"

#include "core/cExceptionBase.h"
#include "geometry/tubes/SplineJSON.h"
#include "io/JSON.h"
#include "io/cPath.h"
#include "io/cTextOutput.h"

#include <atomic>
#include <set>
#include <string>

namespace zopSpline
{

namespace
{

// Atomic, so groups read on several threads at once still get different numbers.
std::atomic<int32_t> gNextGroupNumber{1};

zopUtilities::cUUID uuidOf(json11::Json const& json)
{
    return zopUtilities::cUUID(zopCore::cString(json.string_value()));
}

} // namespace

std::shared_ptr<cSpline> splineFromJSON(json11::Json const& json, int,
                                        std::shared_ptr<zopMorphidex::cMorphidex> const& morphidex,
                                        zopCore::cArray<sAttachmentReference>& pending)
{
    // json11 gives null for a missing key, so this check covers both an absent id and an explicit
    // null.
    if (json["anatomyId"].is_null())
        throw zopCore::cExceptionBase(L"Spline must have anatomyId");
    if (json["id"].is_null())
        throw zopCore::cExceptionBase(L"Spline must have id");
    int const anatomyId = int16_t(json["anatomyId"].int_value());
    auto structure = morphidex->getStructure(zopMorphidex::StructureId(anatomyId));
    if (!structure)
        throw zopCore::cExceptionBase(zopCore::cString::format("Structure with id %i not found", anatomyId));
    auto spline = std::make_shared<cSpline>(structure);
    // The UUID is set before the attachments are read, because their references name this spline
    // by it.
    spline->setUUIDFromFile(uuidOf(json["id"]));
    if (!json["flipped"].is_null())
        spline->setFlippedQuietly(json["flipped"].bool_value());
    spline->setSplinedObjectQuietly(kwrGeometry::splinedObjectFromJSON(json, spline->getId()));
    int32_t end = 0;
    // The index tells the ends apart: 0 is the head and 1 the tail. It advances even when an
    // attachment is absent, so a spline with only a tail attachment still records end 1.
    for (char const* key : {"headAttachment", "tailAttachment"})
    {
        json11::Json const& attachment = json[key];
        // Only the UUID of the other spline is stored, since that spline may come later in the
        // document or belong to another group.
        if (!attachment.is_null())
            pending.append(
                {spline->getUUID(), uuidOf(attachment["id"]), end, float(attachment["t"].number_value())});
        ++end;
    }
    return spline;
}

std::shared_ptr<cSplineGroup> splineGroupFromJSON(json11::Json const& document,
                                                  std::shared_ptr<zopMorphidex::cMorphidex> const& morphidex,
                                                  zopIO::cUNCPath const& baseFolder)
{
    auto group = std::make_shared<cSplineGroup>();
    group->mName = zopCore::cString(document["name"].string_value());
    int const version = document["version"].is_null() ? 3 : document["version"].int_value();
    std::string const texture = document["textureImageFile"].string_value();
    if (!texture.empty())
    {
        // The name comes from the file: it must stay inside the group's folder.
        std::optional<zopIO::cPath> const path = zopIO::joinConfined(baseFolder.getPath(), texture);
        if (!path)
            throw zopCore::cExceptionBase(zopCore::cString(
                "Texture image file '" + texture + "' does not lie within the folder of the spline group."));
        group->mTextureImageFile = zopIO::cFile(zopIO::cUNCPath(*path));
        // The name is kept as written in the document, beside the resolved path, so that saving
        // writes back the same text and not a path from this machine.
        group->mTextureImageName = zopCore::cString(texture);
    }
    // Without a number in the document, the group keeps the repeat length it was constructed with.
    if (document["textureRepeatLength"].is_number())
        group->mTextureRepeatLength = float(document["textureRepeatLength"].number_value());
    group->mSplines.clear();
    std::set<std::string> seen;
    for (json11::Json const& element : document["splines"].array_items())
    {
        auto spline = splineFromJSON(element, version, morphidex, group->mPendingAttachments);
        // insert reports false for a UUID already seen, so when splines share an id the first one
        // in the document is kept in the list.
        if (seen.insert(spline->getUUID().toString().toStdString()).second)
            group->mSplines.append(spline);
    }
    // Runs after the loop so that it works on the full list of splines.
    group->associateSplines();
    return group;
}

std::shared_ptr<cSplineGroup> readSplineGroupFile(zopIO::cFile const& file,
                                                  std::shared_ptr<zopMorphidex::cMorphidex> const& morphidex)
{
    json11::Json const document = zopIO::parseJSONFile(file);
    // A null document gives a null group, so callers must check the result as well as expect
    // exceptions.
    if (document.is_null())
        return {};
    auto group = splineGroupFromJSON(document, morphidex, file.getPath().getParent());
    // The number is taken only after parsing succeeded, so a document that throws uses none up.
    // Groups built directly by splineGroupFromJSON do not get a number here.
    group->mId = gNextGroupNumber++;
    group->mFile = file;
    return group;
}

void cSplineGroup::createSplinedStructure(cSplineDatabase const& database)
{
    // The structure is built once; later calls return at once and do not pick up splines or
    // attachments added since.
    if (mSplinedStructure)
        return;
    zopCore::cArray<kwrGeometry::cSplinedStructure::SplinePtr> objects;
    for (SplinePtr const& spline : mSplines)
        objects.append(spline->getSplinedObject());
    zopCore::cArray<kwrGeometry::cSplinedStructure::sSplineAttachment> attachments;
    for (sAttachmentReference const& reference : mPendingAttachments)
    {
        // The lookup goes through the database, not mSplines, so an attachment may join splines of
        // different groups.
        SplinePtr const carrier = database.findSplineByUUID(reference.mSplineUUID);
        if (!carrier)
            throw zopCore::cExceptionBase(
                zopCore::cString("Invalid Spline Attachment: attached spline with ID ") +
                reference.mSplineUUID.toString() + zopCore::cString(" not found"));
        SplinePtr const target = database.findSplineByUUID(reference.mAttachedToUUID);
        if (!target)
            throw zopCore::cExceptionBase(
                zopCore::cString("Invalid Spline Attachment: parent spline with ID ") +
                reference.mAttachedToUUID.toString() + zopCore::cString(" not found"));
        // The target comes first and the attached spline second, the reverse of the order in
        // sAttachmentReference.
        attachments.append({target->getId(), carrier->getId(), reference.mEnd, reference.mT});
    }
    // Assigned last, so a throw above leaves the member null and the call can be repeated once the
    // missing spline is in the database.
    mSplinedStructure = std::make_shared<kwrGeometry::cSplinedStructure>(objects, attachments, false);
}

void cSplineGroup::save(cSplineDatabase const& database)
{
    // Writing comes first: if it throws, the group stays marked as modified.
    writeSplineGroupFile(*this, database);
    if (mModified)
        setModified(false);
}

json11::Json::object attachmentToJSON(cSpline const& spline, cSplineDatabase const& database,
                                      kwrGeometry::cGeometricObjectId targetId, float t)
{
    // The structure knows splines by geometric id, while the file needs the UUID, so the target
    // must still be in the database when saving.
    std::shared_ptr<cSpline> const target = database.findSplineById(targetId);
    if (!target)
        throw zopCore::cExceptionBase(zopCore::cString("Invalid spline atachment while outputing spline ") +
                                      spline.getUUID().toString());
    return {{"id", target->getUUID().toString().toStdString()}, {"t", double(t)}};
}

json11::Json splineToJSON(cSpline const& spline, kwrGeometry::cSplinedStructure const* structure,
                          cSplineDatabase const& database)
{
    // The geometry supplies the base object, and the assignments below add to it or replace keys
    // of the same name.
    json11::Json::object json = kwrGeometry::splinedObjectToJSON(*spline.getSplinedObject());
    json["id"] = spline.getUUID().toString().toStdString();
    json["anatomyId"] = int(spline.getStructureId());
    json["flipped"] = spline.isFlipped();
    // A null structure, as in a group before createSplinedStructure, gives no attachment keys.
    if (structure != nullptr)
    {
        kwrGeometry::cGeometricObjectId head, tail;
        float headT = 0, tailT = 0;
        structure->getEndAttachments(spline.getId(), head, headT, tail, tailT);
        // A null id marks a free end, whose key is left out; the reader treats a missing key the
        // same way.
        if (!head.isNull())
            json["headAttachment"] = attachmentToJSON(spline, database, head, headT);
        if (!tail.isNull())
            json["tailAttachment"] = attachmentToJSON(spline, database, tail, tailT);
    }
    return json;
}

json11::Json splineGroupToJSON(cSplineGroup const& group, cSplineDatabase const& database)
{
    json11::Json::array splines;
    for (cSplineGroup::SplinePtr const& spline : group.getSplines())
        splines.push_back(splineToJSON(*spline, group.getSplinedStructure().get(), database));
    json11::Json::object document{
        {"name", group.getName().toStdString()}, {"version", 4}, {"splines", splines}};
    // Kept so that saving loses neither texture setting.
    if (!group.getTextureImageName().isEmpty())
        document["textureImageFile"] = group.getTextureImageName().toStdString();
    // Written even when no texture image is named, unlike the name above.
    document["textureRepeatLength"] = double(group.getTextureRepeatLength());
    return document;
}

json11::Json splineGroupsToJSON(zopCore::cString const& name,
                                zopCore::cArray<std::shared_ptr<cSplineGroup>> const& groups,
                                cSplineDatabase const& database)
{
    json11::Json::array splines;
    // All groups are flattened into one list, but each spline is written with its own group's
    // structure, since that is where its attachments are held. Group names and texture settings
    // are not carried over.
    for (std::shared_ptr<cSplineGroup> const& group : groups)
        for (cSplineGroup::SplinePtr const& spline : group->getSplines())
            splines.push_back(splineToJSON(*spline, group->getSplinedStructure().get(), database));
    return json11::Json::object{{"name", name.toStdString()}, {"version", 4}, {"splines", splines}};
}

json11::Json splineRecordToJSON(cSpline const& spline)
{
    std::shared_ptr<cSplineGroup> const group = spline.getGroup();
    if (!group)
        throw zopCore::cExceptionBase(L"The spline belongs to no spline group.");
    json11::Json::object json = kwrGeometry::splinedObjectToJSON(*spline.getSplinedObject());
    // Here the id is the spline number, not the UUID that splineToJSON writes, and attachments are
    // not included.
    json["id"] = spline.getSplineNumber();
    json["anatomyId"] = int(spline.getStructureId());
    json["groupId"] = group->getId();
    json["flipped"] = spline.isFlipped();
    return json;
}

bool writeSplineGroupFile(cSplineGroup const& group, cSplineDatabase const& database)
{
    // The whole text is built before the output is created, so an attachment that cannot be
    // resolved throws without touching the file.
    std::string const text = splineGroupToJSON(group, database).dump();
    auto const output = zopIO::cTextOutput::createForFile(group.getFile(), zopIO::cTextOutput::kUTF8, 1);
    output->print(zopCore::cString(text));
    output->close();
    return true;
}

} // namespace zopSpline
