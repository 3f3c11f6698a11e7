/*
 * Pins down which error the database functions report on a platform without the SQL classes, and
 * that the server name is checked before a connection is attempted.
 */
#include "geometry/tubes/SplineDatabaseAccess.h"
#include "geometry/tubes/cCylindricalSpline.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

namespace
{

TEST(SplineDatabaseAccess, RefusesOnThisPlatformAndUnsafeServerNames)
{
    EXPECT_EQ("Invalid database server name 'db;Database=other'.",
              messageOf([] { kwrGeometry::getSplineDatabaseConnection("db;Database=other"); }));
    // A backslash with an instance name passes the name check, so the connection error appears
    // instead.
    EXPECT_EQ("cSQLConnection not implemented on this platform.",
              messageOf([] { kwrGeometry::getSplineDatabaseConnection("localhost\\ANATOMY"); }));
    EXPECT_EQ("cSQLCommand not implemented on this platform.",
              messageOf([] { kwrGeometry::readSplinedStructureFromDatabase(nullptr, 3); }));
    // The null connection is not what gets reported; creating the command fails first.
    kwrGeometry::cCylindricalSpline spline({1, 2}, "");
    EXPECT_EQ("cSQLCommand not implemented on this platform.",
              messageOf([&] { kwrGeometry::writeSplineToDatabase(spline, nullptr, 1); }));
}

} // namespace
