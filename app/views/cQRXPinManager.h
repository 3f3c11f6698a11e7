#pragma once

#include "core/cScopedConnection.h"
#include "volumeapp/cPinManager.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cFont;
}

namespace zopUI
{
class cComponent;
}

namespace zopVolumeApp
{
class cProsection;
}

namespace Quoravex
{

class cDatasetManager;
class cPinEditorPopup;
class cToolManager;

// The application's pin manager (QRXProperty 44). Beyond the engine's manager
// it opens the pin editor next to the view that asks, makes each bulk pin
// command one undo step, keeps the active prosection's pins and a fresh set of
// user prosection pins registered, follows the current dataset, styles the pin
// labels (language of the current locale, colours of QRXProperty 13, label
// scaling after the views' label font) and shows the edit icons while the pin
// tool is current.
class cQRXPinManager : public zopVolumeApp::cPinManager
{
public:
    using EditCallback = std::function<void(zopVolumeApp::PinEditAction)>;
    using ComponentPtr = std::shared_ptr<zopUI::cComponent>;

    // The label scaling every registered set gets; the text size is for the
    // views' label font at its default size and follows that font's size.
    static constexpr float kLabelNearDistance = 400.0f;
    static constexpr float kLabelFarDistance = 4000.0f;
    static constexpr float kLabelTextSize = 12.0f;
    static constexpr int kDefaultLabelFontSize = 14;

    cQRXPinManager();
    ~cQRXPinManager() override;

    // Opens the editor for the pin, anchored at the position's x and y in the
    // component's coordinates. The callback of the call that opened the editor
    // hears the user's decision once, when it closes; a call while the editor
    // is open moves it to the new pin and keeps the first callback.
    void showPinEditor(zopVolumeApp::PinPtr const& pin, ScenePtr const& scene, Vec3 const& position,
                       ComponentPtr const& component, EditCallback callback);
    std::shared_ptr<cPinEditorPopup> const& getPinEditorPopup() const { return mPinEditorPopup; }

    void hideAllPins() override;
    void hideAllLabels() override;
    void showAllLabels() override;
    zopMorphidex::StructureList relatedStructures(zopVolumeApp::cPin const& pin,
                                                  zopVolumeApp::PinSetType type,
                                                  bool& allStructures) override;

    // The managers followed; the application hands them as start-up makes
    // them, after the pin manager. Null for none.
    void setToolManager(std::shared_ptr<cToolManager> const& manager);
    void setDatasetManager(std::shared_ptr<cDatasetManager> const& manager);

private:
    void applyLabelColors();
    void setLabelFont(std::shared_ptr<zopGraphics::cFont> font);
    float labelTextSize() const;
    void scaleLabels();
    void showEditIconsForCurrentTool();
    void onProsectionChanging(std::shared_ptr<zopVolumeApp::cProsection> const& previous);
    void onProsectionChanged(std::shared_ptr<zopVolumeApp::cProsection> const& prosection);
    void onSelectedPinChanged(zopVolumeApp::PinPtr const& pin);
    void onEditorHidden(EditCallback const& callback);
    void onEditorUndisplayed(EditCallback const& callback, std::weak_ptr<zopUI::cComponent> const& component);
    void releaseEditor();
    void inUndoGroup(int undoTitle, int redoTitle, std::function<void()> const& operation);

    std::shared_ptr<cPinEditorPopup> mPinEditorPopup;
    // The last editor that closed: kept until the next one opens, so that it
    // does not go while its own event is still being fired.
    std::shared_ptr<cPinEditorPopup> mClosedEditor;
    std::weak_ptr<cToolManager> mToolManager;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    std::shared_ptr<zopGraphics::cFont> mLabelFont;
    // Last, so that the listeners go before what they use: on the label font,
    // the tool manager, the dataset manager, the open pin editor and the
    // manager's own selection (which its base may still change as it goes).
    zopCore::cScopedConnection mLabelFontConnection;
    zopCore::cScopedConnection mToolConnection;
    std::vector<zopCore::cScopedConnection> mDatasetManagerConnections;
    std::vector<zopCore::cScopedConnection> mEditorConnections;
    zopCore::cScopedConnection mSelectedPinConnection;
};

} // namespace Quoravex
