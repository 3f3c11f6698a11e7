#pragma once

#include "app/uimanager/cUIServices.h"
#include "app/uimanager/sQuoravexUIServices.h"

#include <memory>

// Hands the interface's classes a record of its shared objects for the scope's
// length, as the application does at start-up, and takes it back at the end.
class cUIServicesScope
{
public:
    cUIServicesScope() { Quoravex::cUIServices::set(mServices); }
    ~cUIServicesScope() { Quoravex::cUIServices::set(nullptr); }
    cUIServicesScope(cUIServicesScope const&) = delete;
    cUIServicesScope& operator=(cUIServicesScope const&) = delete;

    Quoravex::sQuoravexUIServices* operator->() { return mServices.get(); }

private:
    std::shared_ptr<Quoravex::sQuoravexUIServices> mServices =
        std::make_shared<Quoravex::sQuoravexUIServices>();
};
