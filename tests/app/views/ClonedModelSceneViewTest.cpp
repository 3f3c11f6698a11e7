/*
 * Tests the clones a model view makes of itself, first how they relate to their source and then
 * what is left once that source is gone. Two clones are made from one view with a headlight change
 * in between, which shows what is shared (the camera object) and what is taken over at creation
 * (the headlight setting, held in a separate renderer). The second test sends a left-button drag
 * to a clone in a frame of its own, then lets the clone outlive the source's window.
 */
#include "ViewFixtures.h"

#include "app/views/cClonedModelSceneView.h"
#include "graphics/cCamera.h"
#include "graphics/cRenderer.h"
#include "imaging/cImage.h"
#include "uibase/cMouseEvent.h"

#include <gtest/gtest.h>

#include <memory>

using Quoravex::cModelSceneView;

TEST(ClonedModelSceneView, ClonesAreNumberedShareTheCameraAndFollowTheHeadLight)
{
    sModelViewInWindow window(200, 200);
    cModelSceneView& view = *window.mView;
    auto const first = view.createClonedView();
    view.getRenderer()->setHeadlightEnabled(false);
    auto const second = view.createClonedView();

    EXPECT_EQ(first->getCloneNumber(), 1u);
    EXPECT_EQ(second->getCloneNumber(), 2u);
    EXPECT_EQ(view.getClonedViews().size(), 2u);
    EXPECT_EQ(first->getCamera(), view.getCamera());
    EXPECT_NE(first->getRenderer(), view.getRenderer());
    EXPECT_TRUE(first->getRenderer()->isHeadlightEnabled());
    EXPECT_FALSE(second->getRenderer()->isHeadlightEnabled());
}

TEST(ClonedModelSceneView, ADragOnTheCloneMovesNothingAndAGoneSourceLeavesItDrawingNothing)
{
    // Declared outside the block so that this pointer keeps the clone alive when the window is
    // destroyed at the closing brace.
    std::shared_ptr<cModelSceneView::cClonedModelSceneView> clone;
    {
        sModelViewInWindow window(200, 200);
        clone = window.mView->createClonedView();
        auto const frame = zopUI::cFrame::create("Clone");
        frame->addComponent(clone);
        frame->setBounds({0, 0, 200, 200});
        frame->setDisplayable(true);
        // Read from the source because the clone shares its camera: a drag of 100 units (x 50 to
        // 150) that turned it would show up here.
        auto const orientation = window.mView->getCamera()->getOrientation();
        clone->fireMouseEvent(zopUI::cMouseEvent(zopUI::kMousePressed, {50, 100}, zopUI::kButtonLeft, 0));
        clone->fireMouseEvent(zopUI::cMouseEvent(zopUI::kMouseDragged, {150, 100}, zopUI::kButtonLeft, 0));
        clone->fireMouseEvent(zopUI::cMouseEvent(zopUI::kMouseReleased, {150, 100}, zopUI::kButtonLeft, 0));
        auto const after = window.mView->getCamera()->getOrientation();
        EXPECT_EQ(after.x, orientation.x);
        EXPECT_EQ(after.y, orientation.y);
        EXPECT_EQ(after.w, orientation.w);
        EXPECT_EQ(clone->getSourceView(), window.mView.get());
        frame->setDisplayable(false);
    }
    EXPECT_EQ(clone->getSourceView(), nullptr);
    EXPECT_EQ(clone->renderToImage({32, 32}), nullptr);
}
