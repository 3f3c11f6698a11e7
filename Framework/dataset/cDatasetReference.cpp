/*
 * Implements the identity of a dataset as an identifier and version pair, with equality and
 * substring search both ignoring the identifier's case.
 */
#include "dataset/cDatasetReference.h"

namespace zopImaging
{

cDatasetReference::cDatasetReference(zopCore::cString const& identifier, zopCore::cVersion const& version)
    : mIdentifier(identifier), mVersion(version)
{
}

cDatasetReference::~cDatasetReference() = default;

void cDatasetReference::set(zopCore::cString const& identifier, zopCore::cVersion const& version)
{
    mIdentifier = identifier;
    mVersion = version;
}

bool cDatasetReference::isEmpty() const
{
    // A version without an identifier still counts as not empty.
    return mIdentifier.length() == 0 && mVersion.isEmpty();
}

bool cDatasetReference::identifierContains(zopCore::cString const& text) const
{
    // Position 0 is a match at the start, hence >= 0.
    return mIdentifier.indexOfIgnoreCase(text) >= 0;
}

bool cDatasetReference::operator==(cDatasetReference const& other) const
{
    return mIdentifier.equalsIgnoreCase(other.mIdentifier) && mVersion == other.mVersion;
}

} // namespace zopImaging
