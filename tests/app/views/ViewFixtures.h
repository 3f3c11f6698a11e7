#pragma once

// A model scene view in a headless window of a chosen size: the views' logic
// runs as in the application, nothing reaches a screen.

#include "app/views/cModelSceneView.h"
#include "ui/cWindow.h"

#include <memory>

struct sModelViewInWindow
{
    explicit sModelViewInWindow(int width = 400, int height = 400)
        : mWindow(zopUI::cFrame::create("Views")), mView(std::make_shared<Quoravex::cModelSceneView>(
                                                       std::initializer_list<zopVolumeApp::PinSetType>{}))
    {
        mWindow->addComponent(mView);
        mWindow->setBounds({0, 0, width, height});
        mWindow->setDisplayable(true);
    }
    ~sModelViewInWindow() { mWindow->setDisplayable(false); }

    std::shared_ptr<zopUI::cFrame> mWindow;
    std::shared_ptr<Quoravex::cModelSceneView> mView;
};
