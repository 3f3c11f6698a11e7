#pragma once

#include "core/cString.h"
#include "core/cVersion.h"

namespace zopImaging
{

// Names one dataset wherever its files are: an identifier, compared ignoring
// case, and a dotted version that may be empty.
class cDatasetReference
{
public:
    cDatasetReference() = default;
    cDatasetReference(zopCore::cString const& identifier, zopCore::cVersion const& version);
    cDatasetReference(cDatasetReference const&) = default;
    cDatasetReference& operator=(cDatasetReference const&) = default;
    virtual ~cDatasetReference();

    zopCore::cString getIdentifier() const { return mIdentifier; }
    zopCore::cVersion getVersion() const { return mVersion; }
    void setIdentifier(zopCore::cString const& identifier) { mIdentifier = identifier; }
    void setVersion(zopCore::cVersion const& version) { mVersion = version; }
    void set(zopCore::cString const& identifier, zopCore::cVersion const& version);

    // True only without identifier characters and without version components.
    virtual bool isEmpty() const;
    bool identifierContains(zopCore::cString const& text) const;

    // Identifiers equal ignoring case, versions equal with missing trailing
    // components counting as 0. A network reference compares by these two
    // fields only: where it is fetched from does not change which dataset it is.
    bool operator==(cDatasetReference const& other) const;
    bool operator!=(cDatasetReference const& other) const { return !(*this == other); }

private:
    zopCore::cString mIdentifier;
    zopCore::cVersion mVersion;
};

} // namespace zopImaging
