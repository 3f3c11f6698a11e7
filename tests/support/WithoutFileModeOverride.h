#pragma once

// The calling thread as an ordinary user meets file modes: root's capabilities
// that pass them by (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) are taken out of
// the thread's effective set while the object lives, and given back when it
// goes. Capabilities belong to a thread: threads started meanwhile inherit
// the reduced set, others keep theirs. Does nothing for a user who lacks them.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class cWithoutFileModeOverride
{
public:
    cWithoutFileModeOverride()
    {
        mHeader.version = _LINUX_CAPABILITY_VERSION_3;
        mHeader.pid = 0;
        if (::syscall(SYS_capget, &mHeader, mSaved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {mSaved[0], mSaved[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        mReduced = ::syscall(SYS_capset, &mHeader, reduced) == 0;
    }
    ~cWithoutFileModeOverride()
    {
        if (mReduced)
            ::syscall(SYS_capset, &mHeader, mSaved);
    }
    cWithoutFileModeOverride(cWithoutFileModeOverride const&) = delete;
    cWithoutFileModeOverride& operator=(cWithoutFileModeOverride const&) = delete;

private:
    __user_cap_header_struct mHeader{};
    __user_cap_data_struct mSaved[2]{};
    bool mReduced = false;
};
