#pragma once

#include "../../support/TempFolder.h"
#include "app/base/QRXProperty.h"
#include "app/shell/cQuoravex.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "crypto/cKeyStore.h"
#include "crypto/cMemoryKeyStore.h"
#include "utilities/cPreferences.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace shelltest
{

// The application object without windows: questions are answered by a set
// answer, arguments of the second pass are recorded.
class cShellTestApplication : public Quoravex::cQuoravex
{
public:
    cShellTestApplication()
    {
        setApplicationName(zopCore::cString("Quoravex"));
        setCompanyName(zopCore::cString("Nolvane"));
    }

    zopUI::UserOption askQuestion(std::shared_ptr<zopUI::cQuestionOptions> const& options) override
    {
        options->setChecked(mTickBox);
        return mAnswer;
    }
    bool showAgreementIfNecessary() override { return mAgreement; }
    void setMainWindowDisplayable(bool) override {}
    void setMainWindowVisible(bool) override {}
    void quit(zopCore::ExitStatus status) override { mQuitStatus.push_back(status); }
    void processCommandLineArgument(ArgumentIterator& argument, ArgumentIterator end) override
    {
        mSeen.push_back(argument->toStdString());
        if (mConsumeAfter == argument->toStdString())
            argument = end;
    }
    void tellUser(zopCore::cString const& title, zopCore::cString const& message) override
    {
        mTold.emplace_back(title.toStdString(), message.toStdString());
    }
    void handleError(std::shared_ptr<zopCore::cError> const& error) override
    {
        cQuoravex::handleError(error);
        mErrors.push_back(error);
    }

    zopUI::UserOption mAnswer = 4;
    bool mTickBox = false;
    bool mAgreement = true;
    std::string mConsumeAfter;
    std::vector<std::string> mSeen;
    std::vector<zopCore::ExitStatus> mQuitStatus;
    std::vector<std::shared_ptr<zopCore::cError>> mErrors;
    std::vector<std::pair<std::string, std::string>> mTold;
};

// A test with a fresh application object (made with the given arguments), the
// user's folders in a temporary folder and an in-memory key store.
class cShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (char const* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            setenv(name, mFolder.path(name).c_str(), 1);
        zopCrypto::cKeyStore::setInstance(std::make_shared<zopCrypto::cMemoryKeyStore>());
        zopCore::cApplication::setFactory([] { return std::make_shared<cShellTestApplication>(); });
    }
    void TearDown() override
    {
        // The user's store saves a moment after a change, on a thread of its own:
        // what it still holds is written now, into this test's folder, and not
        // after the folder is gone (which would make it again).
        flushUserPreferences();
        zopCore::cApplication::destroyApplication();
        // The bookmark store outlives the application object in the property store
        // and saves as it goes: it goes now, while this test's folder is there.
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kFavoritesManager);
        zopCore::cApplication::setFactory({});
        zopCrypto::cKeyStore::setInstance(nullptr);
    }

    // The application with the program path and the arguments.
    std::shared_ptr<cShellTestApplication> application(std::vector<std::string> const& arguments = {})
    {
        auto app = std::dynamic_pointer_cast<cShellTestApplication>(zopCore::cApplication::getApplication());
        zopCore::cArray<zopCore::cString> list;
        list.append(zopCore::cString("quoravex"));
        for (auto const& argument : arguments)
            list.append(zopCore::cString(argument));
        app->setArguments(list);
        return app;
    }

    TempFolder mFolder;

private:
    // The user's store, when one was made: asking for it without an application
    // and before one was made throws, and then there is nothing to save.
    static void flushUserPreferences()
    {
        try
        {
            if (auto const preferences = zopUtilities::cPreferences::getUserPreferences())
                preferences->flush();
        }
        catch (zopCore::cExceptionBase const&)
        {
        }
    }
};

} // namespace shelltest
