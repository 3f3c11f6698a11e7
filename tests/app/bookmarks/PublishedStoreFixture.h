#pragma once

#include "FavoritesFixture.h"

#include "app/base/QRXProperty.h"

#include <memory>

// A store published as the application's, holding:
//   /            Heart ("Chest organ"), Lung
//   /Arm/        Hand ("heart side")
//   /Arm/Heel/   (empty; a folder whose name holds "he")
//   /Leg/        Knee
class PublishedStoreFixture : public FavoritesFixture
{
protected:
    void SetUp() override
    {
        FavoritesFixture::SetUp();
        mStore = makeStore();
        mStore->addFavorite(bookmark("Heart", "C1"), "/", -1);
        mStore->getFavorites()[0]->setDescription("Chest organ");
        mStore->addFavorite(bookmark("Lung", "C2"), "/", -1);
        mStore->addDirectory("/", "Arm");
        mStore->addDirectory("/", "Leg");
        mStore->addDirectory("/Arm/", "Heel");
        mStore->addFavorite(bookmark("Hand", "C3"), "/Arm/", -1);
        mStore->findFavoriteByName("Hand")->setDescription("heart side");
        mStore->addFavorite(bookmark("Knee", "C4"), "/Leg/", -1);
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kFavoritesManager, mStore);
        mServices->mFavoritesManager = mStore;
    }
    void TearDown() override
    {
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kFavoritesManager);
        FavoritesFixture::TearDown();
    }

    // Marks the folder as not editable.
    void lock(zopIO::cPath const& folder) { mStore->getTree()->findDirectory(folder)->mEditable = false; }

    std::shared_ptr<Quoravex::cFavoritesManager> mStore;
};
