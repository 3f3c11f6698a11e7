/*
 * Lets code that uses SQL commands compile where there is no database: both constructors throw, so
 * no object ever exists to call the other methods on.
 */
#pragma once

#include "core/cExceptionBase.h"
#include "core/cString.h"
#include "io/cSQLConnection.h"
#include "io/cSQLDataReader.h"

#include <cstdint>
#include <memory>

namespace zopIO
{

// No database access exists on this platform: the SQL classes only throw.
class cSQLCommand
{
public:
    explicit cSQLCommand(std::shared_ptr<cSQLConnection> connection) { unavailable(); }
    cSQLCommand(std::shared_ptr<cSQLConnection> connection, zopCore::cString const& procedure)
    {
        unavailable();
    }

    // This and the methods below have empty bodies because they serve only to satisfy callers at
    // compile time.
    void setProcedureName(zopCore::cString const& procedure) {}
    void addInputParameter(zopCore::cString const& name, int value) {}
    void addInputParameter(zopCore::cString const& name, int16_t value) {}
    void addInputParameter(zopCore::cString const& name, float value) {}
    void addInputParameter(zopCore::cString const& name, bool value) {}
    void addInputParameter(zopCore::cString const& name, zopCore::cString const& value) {}
    void executeNonQuery() {}
    // Null is the only possible result here, since the constructor of cSQLDataReader throws as
    // well.
    std::shared_ptr<cSQLDataReader> executeReader() { return nullptr; }

private:
    [[noreturn]] static void unavailable()
    {
        throw zopCore::cExceptionBase("cSQLCommand not implemented on this platform.");
    }
};

} // namespace zopIO
