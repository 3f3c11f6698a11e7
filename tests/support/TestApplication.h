#pragma once

#include "core/cApplication.h"
#include "platform/foundation/MainLoop.h"

#include <memory>

// An application object for the length of a test, as the program has one. Work
// that a worker hands to the main thread (cThreadBoundary::call) is then posted
// to the main loop, where the test runs it (MainLoop::main().runUntilIdle());
// without an application it runs only if the main thread waits for the worker at
// that moment, and is dropped otherwise. At its end the work still queued runs,
// then the application goes.
class cTestApplication
{
public:
    cTestApplication()
    {
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        zopCore::cApplication::getApplication();
    }
    ~cTestApplication()
    {
        platform::foundation::MainLoop::main().runUntilIdle();
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
    }
    cTestApplication(cTestApplication const&) = delete;
    cTestApplication& operator=(cTestApplication const&) = delete;
};
