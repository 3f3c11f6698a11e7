#pragma once

#include "app/base/sQuoravexServices.h"
#include "app/state/cStateServices.h"

#include <memory>

// Hands the state classes a services record for the scope's length, as the
// application does at start-up, and takes it back at the end.
class cStateServicesScope
{
public:
    cStateServicesScope() { Quoravex::cStateServices::set(mServices); }
    ~cStateServicesScope() { Quoravex::cStateServices::set(nullptr); }
    cStateServicesScope(cStateServicesScope const&) = delete;
    cStateServicesScope& operator=(cStateServicesScope const&) = delete;

    Quoravex::sQuoravexServices* operator->() { return mServices.get(); }

    // The dataset the states capture from and apply to; null for none.
    void setCurrentDataset(std::shared_ptr<Quoravex::cQuoravexDataset> dataset)
    {
        mServices->mCurrentDataset = [dataset] { return dataset; };
    }

private:
    std::shared_ptr<Quoravex::sQuoravexServices> mServices = std::make_shared<Quoravex::sQuoravexServices>();
};
