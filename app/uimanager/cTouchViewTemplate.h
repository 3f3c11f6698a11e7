#pragma once

#include "app/state/cViewState.h"
#include "app/uimanager/TouchArrangement.h"
#include "app/uimanager/cViewTemplate.h"
#include "core/EventBase.h"
#include "ui/cLayoutManager.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zopUI
{
class cContainer;
}

namespace Quoravex
{

// The application's working view template ("touch"): up to nine panes (lesson,
// 3D dissection, prosection, three main and three auxiliary cross-section areas)
// in the background panel. Which take part is set by the view flag word; one main
// cross-section area may be expanded over the others.
class cTouchViewTemplate : public cViewTemplate, public std::enable_shared_from_this<cTouchViewTemplate>
{
public:
    using ComponentPtr = std::shared_ptr<zopUI::cComponent>;

    // Places the template's panes in the panel; holds the template weakly and
    // lays out nothing once the template is gone.
    class cTouchLayoutManager : public zopUI::cLayoutManager
    {
    public:
        explicit cTouchLayoutManager(std::weak_ptr<cTouchViewTemplate> owner, int gap = 0);

        void layoutContainer() override;
        void updateMaximumSize() override;
        void updateMinimumSize() override;
        void updatePreferredSize() override;

        int getGap() const { return mGap; }
        // The prosection area while a prosection series is active, as of the last layout.
        ComponentPtr getProsectionPane() const { return mProsectionPane; }

    private:
        std::weak_ptr<cTouchViewTemplate> mTemplate;
        int mGap;
        ComponentPtr mProsectionPane;
    };

    cTouchViewTemplate(std::shared_ptr<zopUI::cWindow> window, std::shared_ptr<zopUI::cPanel> panel);
    ~cTouchViewTemplate() override;

    zopCore::EventBase<uint32_t> mViewFlagsChanged;

    bool activate(cUIManager& manager, bool keep) override;
    bool deactivate(cUIManager& manager, bool keep) override { return true; }
    void repaintViews(ComponentPtr const& except) override;
    void datasetChanged() override;

    uint32_t getViewFlags() const { return mViewFlags; }
    // Refuses ("Invalid state: All views hidden") a word that would show no pane,
    // keeping the current one.
    void setViewFlags(uint32_t flags);
    TouchViewType getTouchViewType() const { return getTouchViewTypeOfFlags(mViewFlags); }
    // Every bit of the mask is set; the auxiliary bit also needs a current
    // dataset, if there is one, of at least two colour volumes.
    bool isViewEnabled(uint32_t mask) const;

    static bool hasExpandedArea() { return sExpandedArea != nullptr; }
    static ComponentPtr getExpandedArea() { return sExpandedArea; }
    void expandView(ComponentPtr const& view);
    void collapseView(ComponentPtr const& view);
    void applyViewState(cViewState const& state);

    ComponentPtr getPane(TouchPane pane) const { return mPanes[static_cast<size_t>(pane)]; }
    // An auxiliary area gives its main partner; anything else is returned unchanged.
    ComponentPtr getMainArea(ComponentPtr const& area) const;
    // A main area gives its auxiliary partner; anything else gives none.
    ComponentPtr getAuxArea(ComponentPtr const& area) const;
    // The first cross-section area (main, then auxiliary) holding the view.
    ComponentPtr getAreaOfView(ComponentPtr const& view) const;

    // What the layout of a flag word depends on, over the given rectangle.
    sTouchLayoutInput makeLayoutInput(uint32_t flags, zopUI::Bounds const& area) const;

protected:
    bool initialize(cUIManager& manager) override;

private:
    int getAreaId(ComponentPtr const& area) const;
    void expandArea(ComponentPtr const& mainArea);
    static void relayout(bool keep);

    static inline ComponentPtr sExpandedArea;

    uint32_t mViewFlags = kInitialViewFlags;
    std::array<ComponentPtr, kTouchPaneCount> mPanes;
};

} // namespace Quoravex
