#pragma once

#include "geometry/tubes/cSplinedStructure.h"
#include "io/cSQLCommand.h"
#include "io/cSQLConnection.h"
#include "io/cSQLDataReader.h"

#include <memory>

namespace kwrGeometry
{

// Exchange of splines with the spline database server through its stored
// procedures. In this interface a spline's "ID" is the number of its
// identifier; splines read from the server get (0, ID).
std::unique_ptr<cSplinedStructure>
readSplinedStructureFromDatabase(std::shared_ptr<zopIO::cSQLConnection> const& connection, int groupId);
std::unique_ptr<cSplinedGeometricObject>
readSplineFromDatabase(zopIO::cSQLDataReader& splineRow,
                       std::shared_ptr<zopIO::cSQLConnection> const& connection,
                       std::shared_ptr<zopIO::cSQLDataReader> pointRows);
// Only round splines are written.
void writeSplineToDatabase(cSplinedGeometricObject const& spline,
                           std::shared_ptr<zopIO::cSQLConnection> const& connection, int groupId);
void writeAttachmentsToDatabase(cSplinedStructure const& structure,
                                std::shared_ptr<zopIO::cSQLConnection> const& connection);

// The process-wide connection, opened on first use on the database "anatomy"
// of the server instance named by the setting. A server name that could
// change the connection text (";", "=", quotes, braces) is refused.
std::shared_ptr<zopIO::cSQLConnection> getSplineDatabaseConnection(zopCore::cString const& serverName);

} // namespace kwrGeometry
