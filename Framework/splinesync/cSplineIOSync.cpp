/*
 * Turns edits of splines into change records, and change records into JSON objects or
 * stored-procedure commands. The record methods fill two arrays, one for control points and one
 * for end attachments, and merge an edit with the newest record when both concern the same point
 * or end. The conversions are static and take one record and a change kind, so the caller walks
 * the arrays and picks the kind. Apart from that, get and post exchange JSON with the service, and
 * both return a JSON null for a body that can't be parsed.
 */
#include "splinesync/cSplineIOSync.h"

#include "geometry/tubes/cCylindricalSpline.h"
#include "math/MathJSON.h"
#include "networking/cRepresentationScheme.h"
#include "webservices/cRESTClient.h"

namespace zopSpline
{

namespace
{

char const* endText(int32_t end)
{
    return end == 0 ? "H" : "T";
}

// The response must not be null, though its body may be. The parser's error text is dropped here,
// so the caller can't tell a malformed body from the JSON value null.
json11::Json parseBody(std::shared_ptr<zopWebServices::cRESTResponse> const& response, bool emptyIsNull)
{
    auto const body = response->getBody();
    if (emptyIsNull && (!body || body->getSize() == 0))
        return nullptr;
    std::string text;
    if (body)
        text.assign(reinterpret_cast<char const*>(body->getData()), size_t(body->getSize()));
    std::string error;
    return cSplineIOSync::parseJSON(text.c_str(), error);
}

} // namespace

cSplineIOSync& cSplineIOSync::instance()
{
    // Created on the first call with the default port. The language guards that creation against
    // concurrent calls, but the arrays have no lock.
    static cSplineIOSync shared;
    return shared;
}

std::string cSplineIOSync::getBaseAddress() const
{
    return "http://127.0.0.1:" + std::to_string(mPort) + "/AnatomyService.svc/json/";
}

void cSplineIOSync::recordControlPointChange(kwrGeometry::cSplinedGeometricObject const& spline,
                                             uint64_t index, bool ignore)
{
    // Other kinds of spline fail the cast and leave no record.
    auto const* round = dynamic_cast<kwrGeometry::cCylindricalSpline const*>(&spline);
    if (ignore || round == nullptr)
        return;
    kwrGeometry::sCylinderControlPoint const& point = round->getControlPoint(uint32_t(index));
    uint64_t const number = spline.getId().getNumber();
    if (!mPointChanges.isEmpty())
    {
        // Comparing with the newest record alone keeps the order of edits: changes to points 3, 3,
        // 4, 3 become the records 3, 4, 3, the first holding the second state of point 3.
        sCylindricalSplineChange& last = mPointChanges[mPointChanges.count() - 1];
        if (last.mSplineNumber == number && last.mPointIndex == index)
        {
            last.mControlPoint = point;
            return;
        }
    }
    mPointChanges.append({point, number, index});
}

void cSplineIOSync::recordAttachmentChange(sAttachmentChange const& change, bool ignore)
{
    if (ignore)
        return;
    if (!mAttachmentChanges.isEmpty())
    {
        sAttachmentChange& last = mAttachmentChanges[mAttachmentChanges.count() - 1];
        if (last.splineId == change.splineId && last.end == change.end)
        {
            last.t = change.t;
            return;
        }
    }
    mAttachmentChanges.append(change);
}

void cSplineIOSync::recordSpline(kwrGeometry::cSplinedGeometricObject const& spline,
                                 kwrGeometry::cSplinedStructure const& structure)
{
    for (uint32_t i = 0; i < spline.getControlPointCount(); ++i)
        recordControlPointChange(spline, i, false);
    kwrGeometry::cGeometricObjectId head, tail;
    float headT = 0, tailT = 0;
    structure.getEndAttachments(spline.getId(), head, headT, tail, tailT);
    // A null id after the lookup means that this end is attached to nothing, so it gets no record.
    // The head is end 0 and the tail end 1, which endText turns into "H" and "T".
    if (!head.isNull())
        recordAttachmentChange({head, spline.getId(), 0, headT}, false);
    if (!tail.isNull())
        recordAttachmentChange({tail, spline.getId(), 1, tailT}, false);
}

json11::Json::object cSplineIOSync::pointChangeToJSON(sCylindricalSplineChange const& change, int kind)
{
    // json11 has no 64-bit integers, hence the casts: the number and the index must fit an int.
    json11::Json::object json{{"splineId", int(change.mSplineNumber)},
                              {"pointIx", int(int32_t(change.mPointIndex))}};
    // A delete needs just the key. Its record may come from the constructor that takes no control
    // point, so there may be no point worth sending.
    if (kind != kDelete)
    {
        json["point"] = zopIO::vector3ToJSON(change.mControlPoint.point, false);
        json["radius"] = double(change.mControlPoint.radius);
        json["up"] = zopIO::vector3ToJSON(change.mControlPoint.up, false);
    }
    return json;
}

json11::Json::object cSplineIOSync::attachmentChangeToJSON(sAttachmentChange const& change, int kind)
{
    json11::Json::object json{{"splineId", int(change.splineId.getNumber())}, {"type", endText(change.end)}};
    if (kind != kDelete)
    {
        json["attachToSplineID"] = int(change.targetId.getNumber());
        json["t"] = double(change.t);
    }
    return json;
}

void cSplineIOSync::pointChangeToCommand(sCylindricalSplineChange const& change, zopIO::cSQLCommand& command,
                                         int kind)
{
    command.addInputParameter("@SplineID", int(change.mSplineNumber));
    command.addInputParameter("@PointIndex", int(change.mPointIndex));
    if (kind == kDelete)
    {
        command.setProcedureName("CylindricalSpline_DeletePoint");
        return;
    }
    kwrGeometry::sCylinderControlPoint const& p = change.mControlPoint;
    command.addInputParameter("@LocationX", p.point.x);
    command.addInputParameter("@LocationY", p.point.y);
    command.addInputParameter("@LocationZ", p.point.z);
    command.addInputParameter("@Radius", p.radius);
    command.addInputParameter("@UpVectorX", p.up.x);
    command.addInputParameter("@UpVectorY", p.up.y);
    command.addInputParameter("@UpVectorZ", p.up.z);
    // Any kind other than kUpdate is treated as an add here, since kDelete has already returned.
    command.setProcedureName(kind == kUpdate ? "CylindricalSpline_UpdatePoint"
                                             : "CylindricalSpline_AddPoint");
}

void cSplineIOSync::attachmentChangeToCommand(sAttachmentChange const& change, zopIO::cSQLCommand& command,
                                              int kind)
{
    command.addInputParameter("@SplineID", int(change.splineId.getNumber()));
    command.addInputParameter("@AttachmentType", zopCore::cString(endText(change.end)));
    if (kind == kDelete)
    {
        command.setProcedureName("SplineAttachment_Delete");
        return;
    }
    command.addInputParameter("@AttachToSplineID", int(change.targetId.getNumber()));
    command.addInputParameter("@AttachmentParameter", change.t);
    command.setProcedureName(kind == kUpdate ? "SplineAttachment_Update" : "SplineAttachment_Add");
}

json11::Json cSplineIOSync::get(zopCore::cString const& path) const
{
    zopWebServices::cRESTClient client;
    return parseBody(client.get(zopCore::cString(getBaseAddress()) + path), false);
}

json11::Json cSplineIOSync::post(zopCore::cString const& path, json11::Json const& body) const
{
    zopWebServices::cRESTClient client;
    zopNetworking::cRepresentationScheme const json(zopNetworking::kRepresentationApplication, "json");
    return parseBody(client.post(zopCore::cString(getBaseAddress()) + path, body, json), true);
}

json11::Json cSplineIOSync::parseJSON(char const* text, std::string& error)
{
    if (text == nullptr)
    {
        error = "null input";
        return nullptr;
    }
    // Success is judged by the error string staying empty, so text left over from an earlier call
    // has to go first. The input "null" also yields a null value, but with an empty error.
    error.clear();
    json11::Json result = json11::Json::parse(text, error, json11::JsonParse::COMMENTS);
    return error.empty() ? result : json11::Json();
}

} // namespace zopSpline
