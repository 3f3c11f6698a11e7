#pragma once

// A test whose current dataset (QRXProperty 9, also handed to the state
// classes and the panels through the services record and its dataset manager)
// is the small anatomy: every structure its own object, none with a state until
// the test gives it one. The properties a test sets are removed again at its end.

#include "../state/StateServicesScope.h"
#include "TermDatabases.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class CurrentDatasetTest : public testing::Test
{
protected:
    using Properties = zopCore::cPropertyStore<Quoravex::QRXProperty>;

    CurrentDatasetTest()
    {
        mDataset->initialize(mTerms.mDatabase, nullptr, true);
        mModel = mDataset->getMorphidexStateModel();
        mServices->mDatasetManager = mDatasets;
    }
    ~CurrentDatasetTest() override
    {
        for (auto id : {Quoravex::QRXProperty::kCurrentDataset, Quoravex::QRXProperty::kSystemsView,
                        Quoravex::QRXProperty::kPinFeatures, Quoravex::QRXProperty::kDisplayIDs})
            Properties::removeProperty(id);
    }

    void publish()
    {
        Properties::setProperty(Quoravex::QRXProperty::kCurrentDataset, mDataset);
        mServices.setCurrentDataset(mDataset);
    }
    // What the dataset manager does when the user leaves the dataset for none.
    void switchToNoDataset()
    {
        Properties::setProperty(Quoravex::QRXProperty::kCurrentDataset,
                                std::shared_ptr<Quoravex::cQuoravexDataset>());
        mServices.setCurrentDataset(nullptr);
        mDatasets->mDatasetChangedEvent.fire(nullptr, mDataset);
    }
    void setStates(std::initializer_list<std::pair<zopMorphidex::StructureId, uint8_t>> states)
    {
        for (auto const& [id, state] : states)
            mModel->setState(mTerms.get(id), state);
    }

    morphidexFixtures::cLocaleScope mEnglish{"en"};
    termDatabases::sTermDatabase mTerms = termDatabases::smallDatabase();
    std::shared_ptr<Quoravex::cQuoravexDataset> mDataset = std::make_shared<Quoravex::cQuoravexDataset>(
        json11::Json::object{{"identifier", "net.example.terms"}, {"name", "Terms"}},
        zopIO::cPath("/nonexistent/"));
    std::shared_ptr<zopMorphidex::cMorphidexStateModel> mModel;
    cStateServicesScope mServices;
    std::shared_ptr<Quoravex::cDatasetManager> mDatasets = std::make_shared<Quoravex::cDatasetManager>();
};
