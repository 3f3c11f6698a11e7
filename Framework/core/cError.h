#pragma once

#include "core/cString.h"

#include <memory>

namespace zopCore
{

// Error record levels.
enum ErrorLevel : int
{
    kErrorLevelInformation = 0,
    kErrorLevelWarning = 1,
    kErrorLevelError = 2,
};

// An error record as error producers dispatch it: level, message, code (-1 when
// not given), detail and the silent flag.
class cError
{
public:
    cError(int level, cString message, bool silent = false);
    cError(cError const& other) = default;
    virtual ~cError() = default;

    // A copy of the same class as this record.
    virtual std::shared_ptr<cError> copy() const;
    virtual void setMessage(cString const& message);
    virtual void setCode(int code);
    virtual void setDetail(cString const& detail);
    virtual cString const& getMessage() const;

    int getLevel() const { return mLevel; }
    int getCode() const { return mCode; }
    cString const& getDetail() const { return mDetail; }
    bool isSilent() const { return mSilent; }

private:
    int mLevel;
    cString mMessage;
    int mCode = -1;
    cString mDetail;
    bool mSilent;
};

} // namespace zopCore
