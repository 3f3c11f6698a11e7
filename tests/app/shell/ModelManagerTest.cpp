#include "../datasets/DatasetTestEnvironment.h"
#include "app/base/HighlightColor.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/shell/cModelManager.h"
#include "app/views/VRControlPointer.h"
#include "app/views/cQRX3DScene.h"
#include "core/Number.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/cMeshNodeBase.h"
#include "math/Color4.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Quoravex::cModelManager;
using Quoravex::cQuoravexDataset;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using Color = zopMorphidex::cColorTable::Color;

namespace
{

constexpr uint8_t kShown = zopMorphidex::kStateAvailable | zopMorphidex::kStateVisible;
constexpr uint8_t kHighlighted = kShown | zopMorphidex::kStateHighlighted;

// The phantom head loaded as the current dataset, followed by a model manager.
class ModelManagerTest : public datasetTest::cDatasetTest
{
protected:
    void SetUp() override
    {
        cDatasetTest::SetUp();
        QRXPropertyStore::setProperty(QRXProperty::kHoverStructure, mHover);
        mDataset = loadCurrentDataset("phantom-head");
        ASSERT_TRUE(mDataset);
        ASSERT_GE(mDataset->getModels().size(), 2u);
        mStates = mDataset->getIdentifiableObjectStateModel();
        ASSERT_TRUE(mStates);
        mManager = std::make_unique<cModelManager>();
        mManager->datasetChanged(mDataset, nullptr);
        mA = mDataset->getModels()[0];
        mB = mDataset->getModels()[1];
    }

    void TearDown() override
    {
        mManager.reset();
        QRXPropertyStore::removeProperty(QRXProperty::kHoverStructure);
        QRXPropertyStore::removeProperty(QRXProperty::kHighlightColor);
        cDatasetTest::TearDown();
    }

    static zopGraphics::cMaterial& material(zopVolumeApp::cModel const& model)
    {
        return std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(model.getNode())->getMaterial();
    }

    void hover(zopVolumeApp::cModel const* model) { mHover->setValue(model ? model->getStructureId() : 0); }

    std::shared_ptr<zopCore::Number<int>> mHover = std::make_shared<zopCore::Number<int>>(0);
    std::shared_ptr<cQuoravexDataset> mDataset;
    std::shared_ptr<zopVolumeApp::cVolumeAppIdentifiableObjectStateModel> mStates;
    std::unique_ptr<cModelManager> mManager;
    std::shared_ptr<zopVolumeApp::cModel> mA;
    std::shared_ptr<zopVolumeApp::cModel> mB;
};

// Models follow the states they had when the models came in, then each change;
// hiding drops a moved model's transform, so it is back in place when shown.
TEST_F(ModelManagerTest, StatesShowAndHideModelsAndHidingResetsTheTransform)
{
    uint16_t const id = mA->getStructureId();
    EXPECT_EQ(mA->isVisible(), mStates->isVisible(id));

    mStates->setState(id, kHighlighted);
    EXPECT_TRUE(mA->isVisible());
    EXPECT_TRUE(mA->isHighlighted());
    EXPECT_TRUE(material(*mA).isEnabled());

    unsigned const index = mDataset->getModelIndexForStructure(id);
    mDataset->setModelTransform(index, cQuoravexDataset::RigidTransform(zopMath::Vector3<float>(5, 0, 0),
                                                                        zopMath::QuaternionT<float>()));
    ASSERT_EQ(mDataset->getTransformedModelIds().count(), 1u);

    mStates->setState(id, zopMorphidex::kStateAvailable);
    EXPECT_FALSE(mA->isVisible());
    EXPECT_FALSE(mA->isHighlighted());
    EXPECT_EQ(mDataset->getTransformedModelIds().count(), 0u);
    EXPECT_EQ(mDataset->getModelTransform(index).getTranslation(), zopMath::Vector3<float>(0, 0, 0));

    mStates->setState(id, kShown);
    EXPECT_TRUE(mA->isVisible());
    EXPECT_FALSE(mA->isHighlighted());
}

// The highlight weight: one for the structure's highlight, one more for being
// under the pointer while automatic highlighting is on.
TEST_F(ModelManagerTest, HighlightAlphaCountsHighlightAndHover)
{
    struct sCase
    {
        bool mHighlighted;
        bool mHovered;
        bool mAuto;
        int mMask;
        float mAlpha;
    } const cases[] = {
        {false, false, true, 0, 0},   {true, false, true, 64, 0.35f}, {false, true, true, 64, 0.35f},
        {true, true, true, 64, 0.7f}, {false, true, false, 0, 0},     {true, true, false, 64, 0.35f},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mHighlighted << c.mHovered << c.mAuto);
        hover(nullptr);
        mManager->setAutoHighlight(c.mAuto);
        mStates->setState(mA->getStructureId(), c.mHighlighted ? kHighlighted : kShown);
        hover(c.mHovered ? mA.get() : nullptr);
        EXPECT_EQ(material(*mA).getPropertyMask(), c.mMask);
        if (c.mMask != 0)
        {
            EXPECT_FLOAT_EQ(material(*mA).getHighlightColor()[3], c.mAlpha);
        }
        EXPECT_EQ(mA->isHighlighted(), c.mHighlighted);
    }
}

// The structure's own colour tints a highlight; the hovered structure takes the
// chosen highlight colour, or without one the default highlight colour (neither
// its own nor its type colour, which would not show over it).
TEST_F(ModelManagerTest, HoverColourIsTheHighlightColourElseTheDefault)
{
    uint16_t const id = mA->getStructureId();
    auto const table = mDataset->getColorTable();
    ASSERT_TRUE(table);
    Color const own(200, 10, 20, 255);
    ASSERT_NE(own, Quoravex::kDefaultHighlightColor);
    table->setStructureColor(id, own);
    auto rgb = [&]
    {
        auto const& c = material(*mA).getHighlightColor();
        return Color(static_cast<unsigned char>(c[0] * 255 + 0.5f),
                     static_cast<unsigned char>(c[1] * 255 + 0.5f),
                     static_cast<unsigned char>(c[2] * 255 + 0.5f), 255);
    };
    auto opaque = [](Color c) { return Color(c.red, c.green, c.blue, 255); };

    mManager->setAutoHighlight(true);
    mStates->setState(id, kHighlighted);
    EXPECT_EQ(rgb(), opaque(own));

    QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, Color::kClear);
    hover(mA.get());
    EXPECT_EQ(rgb(), opaque(Quoravex::kDefaultHighlightColor));

    hover(nullptr);
    QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, Color(0, 255, 0, 255));
    hover(mA.get());
    EXPECT_EQ(rgb(), Color(0, 255, 0, 255));
}

// Moving from A to B drops A's hover tint and gives it to B; id 0 under the
// pointer changes nothing when automatic highlighting is switched on.
TEST_F(ModelManagerTest, HoverMovesTheTintAndIdZeroIsIgnored)
{
    mStates->setState(mA->getStructureId(), kShown);
    mStates->setState(mB->getStructureId(), kShown);
    mManager->setAutoHighlight(true);
    hover(mA.get());
    EXPECT_EQ(material(*mA).getPropertyMask(), 64);
    hover(mB.get());
    EXPECT_EQ(material(*mA).getPropertyMask(), 0);
    EXPECT_EQ(material(*mB).getPropertyMask(), 64);
    EXPECT_FLOAT_EQ(material(*mB).getHighlightColor()[3], 0.35f);

    mManager->setAutoHighlight(false);
    hover(nullptr);
    mManager->setAutoHighlight(true);
    EXPECT_FALSE(mA->isHighlighted());
    EXPECT_FALSE(mB->isHighlighted());

    mManager->setAutoHighlight(false);
    hover(mB.get());
    mManager->setAutoHighlight(true);
    EXPECT_TRUE(mB->isHighlighted());
}

// A colour change re-tints the structure's model and announces its highlight,
// also when the flag stays.
TEST_F(ModelManagerTest, ColourChangeReappliesTheHighlight)
{
    uint16_t const id = mA->getStructureId();
    mStates->setState(id, kHighlighted);
    std::vector<bool> announced;
    mA->mHighlightChangedEvent.connect(this,
                                       [&](zopVolumeApp::cModel&, bool on) { announced.push_back(on); });
    mDataset->getColorTable()->setStructureColor(id, Color(0, 0, 255, 255));
    EXPECT_EQ(announced, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(material(*mA).getHighlightColor()[2], 1.0f);
    mA->mHighlightChangedEvent.disconnect(this);
}

// The dataset pin of a structure is shown exactly while the structure is pinned.
TEST_F(ModelManagerTest, PinnedStateShowsTheDatasetPin)
{
    auto const& pins = mDataset->getDatasetPins();
    ASSERT_TRUE(pins);
    std::shared_ptr<zopVolumeApp::cPin> pin;
    uint16_t id = 0;
    for (auto const& model : mDataset->getModels())
        if ((pin = pins->getPinForObject(model->getStructureId())))
        {
            id = model->getStructureId();
            break;
        }
    ASSERT_TRUE(pin) << "no structure of the phantom head has both a model and a pin";
    mStates->setState(id, kShown | zopMorphidex::kStatePinned);
    EXPECT_TRUE(pin->isVisible());
    mStates->setState(id, kShown);
    EXPECT_FALSE(pin->isVisible());
}

// Leaving a dataset, or the manager ending, stops the models following it.
TEST_F(ModelManagerTest, LeftDatasetAndEndedManagerNoLongerFollow)
{
    uint16_t const id = mA->getStructureId();
    mStates->setState(id, kShown);
    mManager->datasetChanged(nullptr, mDataset);
    mStates->setState(id, zopMorphidex::kStateAvailable);
    EXPECT_TRUE(mA->isVisible());

    mManager->datasetChanged(mDataset, nullptr);
    EXPECT_FALSE(mA->isVisible());
    mManager.reset();
    mStates->setState(id, kShown);
    mDataset->getColorTable()->setStructureColor(id, Color(1, 2, 3, 255));
    hover(mA.get());
    EXPECT_FALSE(mA->isVisible());
}

} // namespace

// A structure a remote user points at in a 3D scene is tinted as under the
// pointer, and loses the tint once nobody points at it; the highlighter goes
// with the manager.
TEST_F(ModelManagerTest, AStructureARemoteUserPointsAtIsTinted)
{
    auto const scene = std::make_shared<Quoravex::cQRX3DScene>(nullptr, false);
    mStates->setState(mA->getStructureId(), kShown);
    ASSERT_EQ(material(*mA).getPropertyMask(), 0);
    scene->addUserPointer("anna")->setPointedStructure(mA->getStructureId());
    scene->prepareRender(10, 10);
    EXPECT_EQ(material(*mA).getPropertyMask(), 64);
    scene->removeAllUserPointers();
    scene->prepareRender(10, 10);
    EXPECT_EQ(material(*mA).getPropertyMask(), 0);
    mManager.reset();
    EXPECT_FALSE(Quoravex::cQRX3DScene::pointedStructureHighlighter());
}
