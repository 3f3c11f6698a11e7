#pragma once

#include "../state/StateFixture.h"
#include "TempFolder.h"

#include "app/base/QRXProperty.h"
#include "app/base/cQuoravexError.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cBookmarkDialogs.h"
#include "core/cApplication.h"
#include "core/cError.h"
#include "utilities/cPreferencesJSON.h"

#include "json11.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A data folder of its own (the preferences file and the store beside it), the
// thumbnail switch on with a capture that makes a small image, and helpers that
// make bookmarks and record the store's events and errors.
// An application object for the test's lifetime: what a worker reports to the
// main thread goes through it.
struct sHeadlessApplication
{
    sHeadlessApplication()
    {
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        zopCore::cApplication::getApplication();
    }
    ~sHeadlessApplication()
    {
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
    }
    sHeadlessApplication(sHeadlessApplication const&) = delete;
    sHeadlessApplication& operator=(sHeadlessApplication const&) = delete;
};

class FavoritesFixture : public StateFixture
{
protected:
    using StatePtr = Quoravex::cFavoritesManager::StatePtr;

    void SetUp() override
    {
        StateFixture::SetUp();
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kThumbnails, true);
    }
    void TearDown() override
    {
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kThumbnails);
        StateFixture::TearDown();
    }

    // A store over the fixture's folder, as at a later start: what the stores
    // made before were asked to save is on disk. The default archive only when
    // one was made.
    std::shared_ptr<Quoravex::cFavoritesManager> makeStore()
    {
        finishWrites();
        auto store = std::make_shared<Quoravex::cFavoritesManager>(mPreferences);
        store->setDefaultArchive(mDefaults);
        store->setDialogs(std::make_shared<Quoravex::cBookmarkDialogs>());
        store->setThumbnailCapture(
            []
            {
                return std::make_unique<zopImaging::cImage>(
                    zopImaging::cImage::Size{4, 3}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
            });
        store->getErrorEvent().connect(this,
                                       [this](std::shared_ptr<zopCore::cError> const& error)
                                       {
                                           mErrors.push_back(error->getMessage().toStdString());
                                           if (std::dynamic_pointer_cast<Quoravex::cQuoravexError>(error))
                                               mTold.push_back(error);
                                       });
        mStores.push_back(store);
        return store;
    }

    // A bookmark read from JSON with that name and (hexadecimal) identifier.
    static StatePtr bookmark(std::string const& name, std::string const& identifier)
    {
        return std::make_shared<Quoravex::cState>(json11::Json(
            json11::Json::object{{"version", "3.0"}, {"identifier", identifier}, {"name", name}}));
    }

    // Every event of the store as a line: kind, bookmark name (or "dir"), path and numbers.
    void record(Quoravex::cFavoritesManager& store)
    {
        auto name = [](StatePtr const& state)
        { return state ? state->getName().toStdString() : std::string("dir"); };
        store.mAddedEvent.connect(
            this,
            [this, name](StatePtr s, zopIO::cPath const& p, unsigned long i, bool committed)
            {
                mEvents.push_back("added " + name(s) + " " + p.text() + " " + std::to_string(i) +
                                  (committed ? " committed" : ""));
            });
        store.mRemovingEvent.connect(
            this, [this, name](StatePtr s, zopIO::cPath const& p, unsigned long i)
            { mEvents.push_back("removing " + name(s) + " " + p.text() + " " + std::to_string(i)); });
        store.mRemovedEvent.connect(this, [this, name](StatePtr s, zopIO::cPath const& p)
                                    { mEvents.push_back("removed " + name(s) + " " + p.text()); });
        store.mMovedEvent.connect(this,
                                  [this, name](StatePtr s, zopIO::cPath const& from, unsigned long a,
                                               zopIO::cPath const& to, unsigned long b)
                                  {
                                      mEvents.push_back("moved " + name(s) + " " + from.text() + " " +
                                                        std::to_string(a) + " " + to.text() + " " +
                                                        std::to_string(b));
                                  });
    }

    // The stores write on a worker: what they were asked to save is on disk
    // once their writes are finished, as when the application quits.
    void finishWrites() const
    {
        for (auto const& made : mStores)
            if (auto const store = made.lock())
                store->finishWrites();
    }
    std::string storeText() const
    {
        finishWrites();
        return mFolder.read(Quoravex::cFavoritesManager::kStoreFileName);
    }
    bool exists(std::string const& name) const
    {
        finishWrites();
        return std::filesystem::exists(mFolder.path(name));
    }
    std::string thumbnailName(StatePtr const& state) const
    {
        return std::string("thumbnails-v6/") + state->getIdentifier().toStdString() + ".png";
    }

    TempFolder mFolder;
    std::shared_ptr<zopUtilities::cPreferencesJSON> mPreferences =
        std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile(mFolder.path("Preferences.json").c_str()));
    zopIO::cFile mDefaults;
    std::vector<std::string> mEvents;
    std::vector<std::string> mErrors;
    // The errors the application shows the user in a message box.
    std::vector<std::shared_ptr<zopCore::cError>> mTold;
    std::vector<std::weak_ptr<Quoravex::cFavoritesManager>> mStores;
};
