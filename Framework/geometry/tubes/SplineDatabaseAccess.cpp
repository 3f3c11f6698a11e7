/*
 * Loads splines and their attachments into a splined structure, and stores them again, through
 * stored procedures on a shared connection. A group load walks two readers side by side, one over
 * splines and one over their points, so the point reader's position is state handed from one
 * spline to the next. A load without a group queries the points of each round spline separately.
 */
#include "geometry/tubes/SplineDatabaseAccess.h"

#include "core/cExceptionBase.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"

#include <mutex>
#include <string>

namespace kwrGeometry
{

namespace
{

// A null parameter name runs the procedure without arguments, and value is then ignored.
std::shared_ptr<zopIO::cSQLDataReader> run(std::shared_ptr<zopIO::cSQLConnection> const& connection,
                                           char const* procedure, char const* parameter = nullptr,
                                           int value = 0)
{
    zopIO::cSQLCommand command(connection, procedure);
    if (parameter != nullptr)
        command.addInputParameter(parameter, value);
    return command.executeReader();
}

} // namespace

// With a null pointRows the spline fetches its own points. A reader passed in must already stand
// on this spline's first point row, because that row is taken without comparing its SplineID; on
// return it stands on the next spline's first row or past the end.
std::unique_ptr<cSplinedGeometricObject>
readSplineFromDatabase(zopIO::cSQLDataReader& splineRow,
                       std::shared_ptr<zopIO::cSQLConnection> const& connection,
                       std::shared_ptr<zopIO::cSQLDataReader> pointRows)
{
    int const id = splineRow.getInt("ID");
    cGeometricObjectId const identifier(0, uint16_t(id));
    // Any type but "C" yields an irregular spline without points and leaves pointRows where it
    // was, ready for the next round spline.
    if (splineRow.getString("Type").toStdString() != "C")
        return std::make_unique<cIrregularCylindricalSpline>(identifier, zopCore::cString());
    auto spline = std::make_unique<cCylindricalSpline>(identifier, zopCore::cString());
    bool more = true;
    if (!pointRows)
    {
        pointRows = run(connection, "CylindricalSpline_SelectPoints", "@SplineID", id);
        more = pointRows->next();
    }
    while (more)
    {
        zopIO::cSQLDataReader& row = *pointRows;
        spline->addControlPoint(
            {{row.getFloat("LocationX"), row.getFloat("LocationY"), row.getFloat("LocationZ")},
             row.getFloat("Radius"),
             {row.getFloat("UpVectorX"), row.getFloat("UpVectorY"), row.getFloat("UpVectorZ")}});
        // The row that ends the loop has already been fetched and stays current for the next call.
        // With SplineIDs 3, 3, 5, spline 3 takes two rows and leaves the reader on 5. The test of
        // next() comes first so that no column is read past the end.
        more = row.next() && row.getInt("SplineID") == id;
    }
    return spline;
}

std::unique_ptr<cSplinedStructure>
readSplinedStructureFromDatabase(std::shared_ptr<zopIO::cSQLConnection> const& connection, int groupId)
{
    std::shared_ptr<zopIO::cSQLDataReader> splineRows;
    std::shared_ptr<zopIO::cSQLDataReader> pointRows;
    // Group 0 selects the procedures that take no group, and pointRows stays null, which makes
    // readSplineFromDatabase query by spline.
    if (groupId != 0)
    {
        splineRows = run(connection, "SplineGroup_SelectSplines", "SplineGroupID", groupId);
        pointRows = run(connection, "SplineGroup_SelectCylindricalPoints", "SplineGroupID", groupId);
        // Puts the shared reader on its first row, as readSplineFromDatabase expects. The point
        // rows must come grouped by spline, in the order of the spline rows.
        pointRows->next();
    }
    else
        splineRows = run(connection, "Spline_Select");
    zopCore::cArray<cSplinedStructure::SplinePtr> splines;
    while (splineRows->next())
        splines.append(readSplineFromDatabase(*splineRows, connection, pointRows));
    zopCore::cArray<cSplinedStructure::sSplineAttachment> attachments;
    auto const rows = groupId != 0
                          ? run(connection, "SplineGroup_SelectSplineAttachments", "SplineGroupID", groupId)
                          : run(connection, "SplineAttachment_Select");
    // "H" becomes end 0 and any other text end 1; writeAttachmentsToDatabase writes "H" for end 0
    // and "T" otherwise.
    while (rows->next())
        attachments.append({{0, uint16_t(rows->getInt("AttachToSplineID"))},
                            {0, uint16_t(rows->getInt("SplineID"))},
                            rows->getString("AttachmentType").toStdString() == "H" ? 0 : 1,
                            rows->getFloat("AttachmentParameter")});
    return std::make_unique<cSplinedStructure>(splines, attachments, false);
}

void writeSplineToDatabase(cSplinedGeometricObject const& spline,
                           std::shared_ptr<zopIO::cSQLConnection> const& connection, int groupId)
{
    // For any other kind of spline the cast gives null and not even the Spline_Add row is written.
    auto const* round = dynamic_cast<cCylindricalSpline const*>(&spline);
    if (round == nullptr)
        return;
    int const number = spline.getId().getNumber();
    zopIO::cSQLCommand add(connection, "Spline_Add");
    add.addInputParameter("@ID", number);
    add.addInputParameter("@Type", zopCore::cString("C"));
    // The structure ID is stored, but the readers above do not fetch it: a spline (3, 7) comes
    // back as (0, 7).
    add.addInputParameter("@AnatomyID", int(spline.getId().getStructureId()));
    add.addInputParameter("@SplineGroupID", groupId);
    add.addInputParameter("@FlipOrientation", false);
    add.executeNonQuery();
    // Covers the whole list, points off the curve included, since the curve's ends depend on them.
    for (uint32_t i = 0; i < round->getControlPointCount(); ++i)
    {
        sCylinderControlPoint const& p = round->getControlPoint(i);
        zopIO::cSQLCommand point(connection, "CylindricalSpline_AddPoint");
        point.addInputParameter("@SplineID", number);
        point.addInputParameter("@PointIndex", int(i));
        point.addInputParameter("@LocationX", p.point.x);
        point.addInputParameter("@LocationY", p.point.y);
        point.addInputParameter("@LocationZ", p.point.z);
        point.addInputParameter("@Radius", p.radius);
        point.addInputParameter("@UpVectorX", p.up.x);
        point.addInputParameter("@UpVectorY", p.up.y);
        point.addInputParameter("@UpVectorZ", p.up.z);
        point.executeNonQuery();
    }
}

void writeAttachmentsToDatabase(cSplinedStructure const& structure,
                                std::shared_ptr<zopIO::cSQLConnection> const& connection)
{
    for (cSplinedStructure::sSplineAttachment const& attachment : structure.getAttachmentsBySpline())
    {
        zopIO::cSQLCommand command(connection, "SplineAttachment_Add");
        command.addInputParameter("@SplineID", int(attachment.splineId.getNumber()));
        command.addInputParameter("@AttachmentType", zopCore::cString(attachment.end == 0 ? "H" : "T"));
        command.addInputParameter("@AttachToSplineID", int(attachment.targetId.getNumber()));
        command.addInputParameter("@AttachmentParameter", attachment.t);
        command.executeNonQuery();
    }
}

// The name is checked on each call, even when the connection already exists. It selects the server
// only until the first successful open; later calls get that same connection whatever valid name
// they pass.
std::shared_ptr<zopIO::cSQLConnection> getSplineDatabaseConnection(zopCore::cString const& serverName)
{
    std::string const server = serverName.toStdString();
    if (server.empty() || server.find_first_of(";='\"{}\r\n") != std::string::npos)
        throw zopCore::cExceptionBase(zopCore::cString("Invalid database server name '" + server + "'."));
    static std::mutex mutex;
    static std::shared_ptr<zopIO::cSQLConnection> shared;
    // The lock is held while opening, so callers that arrive together wait and share one
    // connection.
    std::lock_guard lock(mutex);
    if (!shared)
    {
        auto connection = std::make_shared<zopIO::cSQLConnection>();
        connection->open("anatomy", serverName);
        // Assigned only after open returns, so an open that throws leaves shared null and the next
        // call tries again.
        shared = connection;
    }
    return shared;
}

} // namespace kwrGeometry
