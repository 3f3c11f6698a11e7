#include "PhantomViews.h"
#include "TestApplication.h"
#include "ViewFixtures.h"
#include "WaitFor.h"

#include "GpuDevice.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/cRenderer.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "platform/foundation/MainLoop.h"
#include "uibase/PointerEventArgs.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
constexpr int kLiver = 140;

// The phantom body, opened once for the suite (opening it is slow under the sanitizers).
class ModelSceneViewPhantom : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        try
        {
            sDataset = openPhantomBody();
        }
        catch (std::exception const& error)
        {
            ADD_FAILURE() << error.what();
        }
    }
    static void TearDownTestSuite() { sDataset.reset(); }

    static std::shared_ptr<zopVolumeApp::cVolumeAppDataset> sDataset;
    // The slice workers' redraw requests reach the main loop, as in the program.
    cTestApplication mApplication;
};

std::shared_ptr<zopVolumeApp::cVolumeAppDataset> ModelSceneViewPhantom::sDataset;

// The sum of the picture's colour components.
uint64_t brightness(zopImaging::cImage const& image)
{
    uint64_t sum = 0;
    for (uint32_t y = 0; y < image.getHeight(); ++y)
    {
        uint8_t const* row = image.getConstData() + size_t(y) * image.getRowBytes();
        for (uint32_t x = 0; x < image.getWidth(); ++x)
            sum += uint64_t(row[4 * x]) + row[4 * x + 1] + row[4 * x + 2];
    }
    return sum;
}

zopUI::TouchEventArg mouseTap(zopMath::Point2<int> at)
{
    zopUI::PointerEventInfo pointer;
    pointer.location = at;
    pointer.mouseButtonType = zopUI::kButtonLeft;
    pointer.sourceType = zopUI::kSourceMouse;
    return {pointer, zopUI::kTouchTapped, 0.1f};
}
} // namespace

TEST_F(ModelSceneViewPhantom, FramesTheBodyAndAClickWithTheHighlightToolHighlightsTheLiver)
{
    auto const& dataset = sDataset;
    ASSERT_TRUE(dataset);
    sModelViewInWindow window(240, 320);
    Quoravex::cModelSceneView& view = *window.mView;
    view.setQuoravexDataset(dataset);
    for (auto const& model : dataset->getModels())
        model->setVisible(true);

    auto const picture = view.renderToImage({240, 320});
    if (!picture)
        QRX_SKIP_WITHOUT_GPU("no GPU device");
    savePicture(*picture, "model-view-body.png");
    EXPECT_GT(litPixels(*picture), 240u * 320u / 10);
    // The application switches back-face culling off unless asked for it; the
    // faces' lit side must not depend on it (with two-sided lighting the body
    // was drawn nearly black without culling).
    view.getRenderer()->setFaceCullingEnabled(false);
    auto const unculled = view.renderToImage({240, 320});
    ASSERT_TRUE(unculled);
    savePicture(*unculled, "model-view-body-unculled.png");
    EXPECT_NEAR(double(brightness(*unculled)) / double(brightness(*picture)), 1.0, 0.1);
    view.getRenderer()->setFaceCullingEnabled(true);

    // The liver's inside, seen through the hidden skin.
    view.get3DScene()->setSkinVisible(false);
    auto const liver = view.getCamera()->getTransform().inverse().transformPoint({280, 224, 630});
    auto const projected = view.getCamera()->projectToViewport(liver, {240, 320});
    zopMath::Point2<int> const at{int(projected.x), int(projected.y)};
    view.hitTestAt(at);
    ASSERT_EQ(Quoravex::cModelSceneView::hitStructure(view.getCurrentHit()), kLiver);

    auto const states = dataset->getIdentifiableObjectStateModel();
    view.setCurrentTool(Quoravex::kToolHighlight);
    view.onTouch(mouseTap(at));
    EXPECT_NE(states->getState(kLiver) & 4, 0);
    auto const highlighted = view.renderToImage({240, 320});
    ASSERT_TRUE(highlighted);
    savePicture(*highlighted, "model-view-liver-highlighted.png");
    view.onTouch(mouseTap(at));
    EXPECT_EQ(states->getState(kLiver) & 4, 0);

    view.setQuoravexDataset(nullptr);
}

// One opening of the body serves both views (it is slow under the sanitizers).
TEST_F(ModelSceneViewPhantom, ACrossSectionAreaShowsTheSliceOfItsAxis)
{
    auto const& dataset = sDataset;
    ASSERT_TRUE(dataset);
    auto const frame = zopUI::cFrame::create("Slice");
    auto const area = std::make_shared<Quoravex::cCrossSectionArea>(2, 0);
    frame->addComponent(area);
    frame->setBounds({0, 0, 200, 200});
    frame->setDisplayable(true);
    area->datasetChanged(dataset, nullptr);
    auto const& view = *area->getCrossSectionView();
    auto const& scene = *view.getCrossSectionScene();
    auto const ready = [&]
    {
        return scene.getColorGenerator() && scene.getColorGenerator()->isImageReady() &&
               scene.getMaskGenerator() && scene.getMaskGenerator()->isImageReady();
    };
    ASSERT_TRUE(waitFor(ready, std::chrono::seconds(60),
                        [] { platform::foundation::MainLoop::main().runUntilIdle(); }));
    EXPECT_GT(scene.getViewportSize().first, 0u);

    auto const picture = area->getCrossSectionView()->renderToImage({200, 200});
    if (!picture)
        QRX_SKIP_WITHOUT_GPU("no GPU device");
    savePicture(*picture, "cross-section-transverse.png");
    EXPECT_GT(litPixels(*picture), 200u * 200u / 10);

    area->datasetChanged(nullptr, dataset);
    frame->setDisplayable(false);
}

// Each dataset bound inverts the headset branch; no dataset leaves it alone, so
// two datasets in a row give the first transform back.
TEST(QRX3DSceneDatasets, EveryDatasetInvertsTheHeadsetBranch)
{
    auto const scene = std::make_shared<Quoravex::cQRX3DScene>(nullptr, false);
    scene->getVRNode()->setTranslation({5, 0, 0});
    auto const first = std::make_shared<zopVolumeApp::cVolumeAppDataset>();
    auto const second = std::make_shared<zopVolumeApp::cVolumeAppDataset>();
    scene->setDataset(first);
    EXPECT_EQ(scene->getVRTransform().getTranslation().x, -5.0f);
    scene->setDataset(nullptr);
    EXPECT_EQ(scene->getVRTransform().getTranslation().x, -5.0f) << "no dataset: unchanged";
    scene->setDataset(second);
    EXPECT_EQ(scene->getVRTransform().getTranslation().x, 5.0f);
    scene->setDataset(nullptr);
}
