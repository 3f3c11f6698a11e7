/*
 * Calls the functions that cJavascriptAPI registers on a script interface, by name and with the
 * address of the calling page, and checks which pages get an answer. The registry stands in for a
 * browser and runs no script, so calls go straight to the registered handlers. Handlers that
 * concern lessons reach a recording pane through the UI manager in the property store. That store
 * is shared, so the fixture removes what the tests put there.
 */
#include "ShellTestApplication.h"
#include "app/base/QRXProperty.h"
#include "app/lessons/cLessonPage.h"
#include "app/shell/cJavascriptAPI.h"
#include "app/uimanager/cUIManager.h"
#include "io/cSystemLocation.h"
#include "ui/cComponent.h"
#include "ui/cNativeComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quoravex;
using shelltest::cShellTest;

namespace
{

// A script interface that runs no script: the registry alone.
class cScriptRegistry : public zopUI::cJavascriptInterface
{
public:
    // Drops the script and its completion, so nothing may wait for a result from here.
    void callJavaScript(zopCore::cString const&, Completion) override {}
};

// A lesson pane that records the pages it is asked to show.
class cRecordingLessonPane : public zopUI::cComponent, public cLessonPage
{
public:
    cRecordingLessonPane() : cComponent(false) {}
    std::shared_ptr<zopUI::cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<zopUI::cNativeComponent>(*this);
    }
    void showPage(zopIO::cURI const& address) override { mPages.push_back(address.toString().toStdString()); }
    void indexLoaded() override { ++mIndexLoaded; }

    std::vector<std::string> mPages;
    int mIndexLoaded = 0;
};

class JavascriptAPITest : public cShellTest
{
protected:
    void SetUp() override
    {
        cShellTest::SetUp();
        application();
    }
    void TearDown() override
    {
        QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
        QRXPropertyStore::removeProperty(QRXProperty::kLessonIndexAddress);
        cShellTest::TearDown();
    }

    // Passes null as the arguments and discards the error text, so a refused call can be told only
    // by its return value.
    json11::Json call(char const* name, zopIO::cURI const& page)
    {
        zopCore::cString error;
        return mScripts->handleJavascriptFunction(page, name, json11::Json(), error);
    }
    // A page of the application's resource folder.
    static zopIO::cURI ownPage()
    {
        auto const folder =
            zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kResourceFolder).text();
        return zopIO::cURI(zopCore::cString("file://" + folder + "/web/index.html"));
    }
    // Publishes a UI manager whose lesson pane records its pages.
    std::shared_ptr<cRecordingLessonPane> publishLessonPane()
    {
        // The pane has to be in the panes before the UI manager is built from them; the caller
        // keeps the same pane to read what it recorded.
        auto pane = std::make_shared<cRecordingLessonPane>();
        sUIManagerPanes panes;
        panes.mLessonView = pane;
        QRXPropertyStore::setProperty(QRXProperty::kUIManager,
                                      std::make_shared<cUIManager>(nullptr, nullptr, panes));
        return pane;
    }

    // Held by the fixture, so it outlives an API object made in a test and can be asked what that
    // object left behind.
    std::shared_ptr<cScriptRegistry> mScripts = std::make_shared<cScriptRegistry>();
};

TEST_F(JavascriptAPITest, OwnPagesReadTheProductIdentity)
{
    cJavascriptAPI api(mScripts);
    // Constructing the API is what registers the functions; nothing else is called for it.
    EXPECT_EQ(mScripts->javascriptFunctionNames().size(), 7u);

    std::string const version = cJavascriptAPI::productVersion().toStdString();
    std::string const name = cQuoravex::getInstance()->getProductName().toStdString();
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(cJavascriptAPI::productIdentifier(), zopCore::cString("org.quoravex.Quoravex"));
    EXPECT_EQ(call("getProduct", ownPage()),
              json11::Json(json11::Json::object{
                  {"version", version}, {"name", name}, {"identifier", "org.quoravex.Quoravex"}}));
    EXPECT_EQ(call("getProductName", ownPage()), json11::Json(name));
    EXPECT_EQ(call("getProductVersion", ownPage()), json11::Json(version));
    EXPECT_EQ(call("getProductIdentifier", ownPage()), json11::Json("org.quoravex.Quoravex"));
}

TEST_F(JavascriptAPITest, OnlyTheApplicationsPagesAndTheLessonSiteAreAnswered)
{
    QRXPropertyStore::setProperty(QRXProperty::kLessonIndexAddress,
                                  zopCore::cString("https://Lessons.example/x"));
    auto lessonScripts = std::make_shared<cScriptRegistry>();
    cJavascriptAPI own(mScripts);
    // lessonOrigins reads the index address when called, so the property must be set before this
    // line.
    cJavascriptAPI lesson(lessonScripts, cJavascriptAPI::lessonOrigins());
    struct sCase
    {
        char const* mPage;
        bool mOwnAnswers;
        bool mLessonAnswers;
    };
    // The http page fails on its scheme alone, its host being the right one. The file in /tmp
    // shows that a file address is not enough: it must lie in the application's own folder.
    for (sCase const& test :
         {sCase{"https://lessons.example/index.html", false, true},
          sCase{"http://lessons.example/index.html", false, false},
          sCase{"https://other.example/", false, false}, sCase{"file:///tmp/page.html", false, false}})
    {
        zopIO::cURI const page(test.mPage);
        EXPECT_EQ(mScripts->hasRegisteredJavascriptFunction("getProductName", page), test.mOwnAnswers)
            << test.mPage;
        EXPECT_EQ(lessonScripts->hasRegisteredJavascriptFunction("getProductName", page), test.mLessonAnswers)
            << test.mPage;
    }
    EXPECT_TRUE(mScripts->hasRegisteredJavascriptFunction("getProductName", ownPage()));

    // An index address that is not https yields no origin at all, rather than one that admits http
    // pages.
    QRXPropertyStore::setProperty(QRXProperty::kLessonIndexAddress,
                                  zopCore::cString("http://lessons.example/"));
    EXPECT_TRUE(cJavascriptAPI::lessonOrigins().empty());
}

TEST_F(JavascriptAPITest, CreditsAndIndexLoadedOutliveTheObject)
{
    auto const pane = publishLessonPane();
    {
        // The inner block ends the API object while the registry lives on.
        cJavascriptAPI api(mScripts);
        EXPECT_TRUE(call("indexLoaded", ownPage()).is_null());
    }
    std::vector<zopCore::cString> const left = mScripts->javascriptFunctionNames();
    // Of the seven functions five go with the object. These two stay registered and must not
    // depend on it.
    EXPECT_EQ(left, (std::vector<zopCore::cString>{"indexLoaded", "showCEFCredits"}));
    // A function no longer registered answers with the number 0, not null, which sets it apart
    // from the handlers that return nothing.
    EXPECT_EQ(call("getProductName", ownPage()), json11::Json(0));
    EXPECT_TRUE(call("showCEFCredits", ownPage()).is_null());
    EXPECT_EQ(pane->mPages, (std::vector<std::string>{"about:credits"}));
    // Counts the one call made inside the block, while the object still existed.
    EXPECT_EQ(pane->mIndexLoaded, 1);
}

} // namespace
