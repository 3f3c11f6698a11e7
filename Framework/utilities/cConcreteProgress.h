#pragma once

#include "core/cProgress.h"
#include "core/cString.h"

namespace zopUtilities
{

// A stand-alone progress whose cancel sets the cancelled flag when the progress
// is cancellable, and whose kind is given at construction.
class cConcreteProgress : public zopCore::cProgress
{
public:
    cConcreteProgress() = default;
    cConcreteProgress(zopCore::cString const& message, int kind);
    // Copies the other progress's values and kind.
    explicit cConcreteProgress(zopCore::cProgress const& other);
    cConcreteProgress(cConcreteProgress const& other)
        : cConcreteProgress(static_cast<zopCore::cProgress const&>(other))
    {
    }

    void cancel() override;
    int getKind() const override { return mKind; }

private:
    int mKind = 1;
};

} // namespace zopUtilities
