#include "app/shell/cUIManager.h"

#include "app/shell/QRXProperty.h"
#include "app/shell/cTouchViewTemplate.h"
#include "ui/cContainer.h"
#include "ui/cWindow.h"

#include <algorithm>
#include <utility>

namespace Quoravex
{

cUIManager::cUIManager(std::shared_ptr<zopUI::cWindow> mainWindow,
                       std::shared_ptr<zopUI::cWindow> secondWindow, sUIManagerPanes panes)
    : mMainWindow(std::move(mainWindow)), mBackgroundPanel(std::make_shared<zopUI::cPanel>()),
      mAreas(std::move(panes.mAreas)), mLessonView(std::move(panes.mLessonView)),
      mSecondWindow(std::move(secondWindow))
{
    mBackgroundPanel->initialize();
    if (mMainWindow)
    {
        mBackgroundPanel->setBackgroundColor(mMainWindow->getBackgroundColor());
        mMainWindow->addComponent(mBackgroundPanel);
    }
    if (QRXPropertyStore::getBoolProperty(QRXProperty::kTableLayout))
        mViewTemplates.push_back(std::make_shared<cTouchViewTemplate>(mMainWindow, mBackgroundPanel));
    if (!mViewTemplates.empty())
        mViewTemplates.front()->activate(*this, false);
}

cUIManager::~cUIManager() = default;

std::shared_ptr<cUIManager> cUIManager::getPublished()
{
    return QRXPropertyStore::getProperty<std::shared_ptr<cUIManager>>(QRXProperty::kUIManager);
}

cUIManager::ComponentPtr cUIManager::getArea(int id) const
{
    auto const found = mAreas.find(id);
    return found == mAreas.end() ? nullptr : found->second;
}

int cUIManager::getAreaId(ComponentPtr const& component) const
{
    for (auto const& [id, area] : mAreas)
        if (component && area == component)
            return id;
    return 0;
}

cUIManager::TemplatePtr cUIManager::getCurrentViewTemplate() const
{
    return mCurrentViewTemplate < mViewTemplates.size() ? mViewTemplates[mCurrentViewTemplate] : nullptr;
}

cUIManager::TemplatePtr cUIManager::findViewTemplate(int kind, TouchViewType type) const
{
    for (TemplatePtr const& candidate : mViewTemplates)
    {
        if (candidate->getKind() != kind)
            continue;
        if (type == TouchViewType::kNone)
            return candidate;
        auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(candidate);
        if (touch && touch->getTouchViewType() == type)
            return candidate;
    }
    return nullptr;
}

void cUIManager::setCurrentViewTemplate(TemplatePtr const& viewTemplate)
{
    if (!viewTemplate || viewTemplate == getCurrentViewTemplate())
        return;
    auto const found = std::ranges::find(mViewTemplates, viewTemplate);
    setCurrentViewTemplateIndex(static_cast<unsigned long>(found - mViewTemplates.begin()));
}

void cUIManager::setCurrentViewTemplateIndex(unsigned long index)
{
    if (index >= mViewTemplates.size())
        return;
    TemplatePtr const outgoing = getCurrentViewTemplate();
    mCurrentViewTemplate = index;
    mViewTemplateChanging.fire(outgoing);
    if (outgoing)
        outgoing->deactivate(*this, false);
    TemplatePtr const incoming = mViewTemplates[index];
    if (incoming)
        incoming->activate(*this, false);
    mViewTemplateChanged.fire(incoming, index);
}

void cUIManager::selectViewTemplate(int kind, TouchViewType type)
{
    setCurrentViewTemplate(findViewTemplate(kind, type));
}

void cUIManager::relayoutViewTemplate(bool keep)
{
    TemplatePtr const current = getCurrentViewTemplate();
    if (!current)
        return;
    beginLayoutUpdate();
    current->deactivate(*this, keep);
    current->activate(*this, keep);
    current->repaintViews(nullptr);
    endLayoutUpdate();
}

bool cUIManager::isFullScreen() const
{
    return mMainWindow && mMainWindow->isFullScreen();
}

void cUIManager::setFullScreen(bool fullScreen)
{
    for (auto const& window : {mMainWindow, mSecondWindow})
        if (window)
            window->setFullScreen(fullScreen);
}

cViewState cUIManager::captureViewState() const
{
    TemplatePtr const current = getCurrentViewTemplate();
    // Without a template nothing is arranged: the state names no kind.
    cViewState state(current ? current->getKind() : 0);
    if (auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(current))
    {
        state.setTouchViewType(touch->getTouchViewType());
        if (touch->hasExpandedArea())
            state.setExpandedArea(getAreaId(touch->getExpandedArea()));
        state.setAuxMPR((touch->getViewFlags() & kViewFlagAuxMPR) != 0);
    }
    else if (state.getViewKind() == kViewKindClassic || state.getViewKind() == kViewKindCrossSection)
    {
        for (int const id : {kAreaAxial, kAreaCoronal, kAreaSagittal})
            if (auto const area = getArea(id); area && area->isShowing())
            {
                state.setArea(id);
                break;
            }
    }
    if (hasActiveProsection())
        state.setProsection(true);
    return state;
}

void cUIManager::applyViewState(cViewState const& state)
{
    beginLayoutUpdate();
    if (state.getViewKind() != kViewKindTouch)
        selectViewTemplate(state.getViewKind(), TouchViewType::kNone);
    else if (auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(getCurrentViewTemplate()))
    {
        touch->applyViewState(state);
        touch->repaintViews(nullptr);
    }
    endLayoutUpdate();
}

std::optional<size_t> cUIManager::getCurrentColorVolumeCount() const
{
    return std::nullopt;
}

bool cUIManager::hasActiveProsection() const
{
    return false;
}

} // namespace Quoravex
