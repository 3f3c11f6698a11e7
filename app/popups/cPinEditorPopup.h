#pragma once

#include "core/cScopedConnection.h"
#include "ui/cPopupWindow.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cButton;
class cCircularColorButton;
class cImageButton;
class cLabel;
class cTextField;
} // namespace zopUI

namespace zopVolumeApp
{
class cPinScene;
}

namespace Quoravex
{

class cPinEditorRelatedStructureManager;

// The popover in which the user edits one pin: its label (with structure
// names as completions), the structure it is attached to, its colour, and its
// deletion. It changes the pin directly; the pin manager's pin edit, which
// spans the label field's editing, turns label and structure changes into one
// undoable change. The application's pin manager makes one per opening and
// learns of the closing through the visibility-changed event.
class cPinEditorPopup : public zopUI::cPopupWindow
{
public:
    using ScenePtr = std::shared_ptr<zopVolumeApp::cPinScene>;
    using SwatchPtr = std::shared_ptr<zopUI::cCircularColorButton>;

    explicit cPinEditorPopup(ComponentPtr parentWindow);
    ~cPinEditorPopup() override;

    static std::shared_ptr<cPinEditorPopup> create(ComponentPtr parentWindow);
    void initialize() override;
    void setChildrenDisplayable(bool displayable) override;

    // Shows the pin; an empty pin clears the popup.
    void setPin(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type, ScenePtr const& scene);
    bool isDeleteRequested() const { return mDeleteRequested; }
    zopVolumeApp::PinPtr getPin() const { return mPin; }
    zopVolumeApp::PinSetType getPinSetType() const { return mPinSetType; }
    zopCore::cString getLabelText() const;

    std::shared_ptr<zopUI::cTextField> getLabelField() const { return mLabelField; }
    std::shared_ptr<zopUI::cLabel> getStructureLabel() const { return mStructureLabel; }
    std::shared_ptr<zopUI::cImageButton> getStructureNameButton() const { return mStructureNameButton; }
    std::shared_ptr<zopUI::cImageButton> getNumberButton() const { return mNumberButton; }
    std::shared_ptr<zopUI::cImageButton> getClearStructureButton() const { return mClearStructureButton; }
    std::vector<SwatchPtr> const& getColorButtons() const { return mColorButtons; }
    std::shared_ptr<zopUI::cButton> getDeleteButton() const { return mDeleteButton; }
    std::shared_ptr<cPinEditorRelatedStructureManager> getStructureCandidates() const
    {
        return mRelatedStructureManager;
    }

private:
    std::shared_ptr<zopUI::cContainer> makeLabelRow();
    std::shared_ptr<zopUI::cContainer> makeStructureRow();
    std::shared_ptr<zopUI::cContainer> makeColorRow();
    std::shared_ptr<zopUI::cContainer> makeDeleteRow();
    void connectLabelField();
    void updateRelatedStructures();
    void updateFromPin();
    void selectSwatches(zopMath::Color3<float> const* color);
    void chooseCompletion(uint64_t index);
    void labelFromStructure();
    void labelWithNumber();
    void clearStructure();

    zopVolumeApp::PinPtr mPin;
    zopVolumeApp::PinSetType mPinSetType{};
    ScenePtr mPinScene;
    std::shared_ptr<cPinEditorRelatedStructureManager> mRelatedStructureManager;
    bool mDeleteRequested = false;
    std::shared_ptr<zopUI::cTextField> mLabelField;
    std::shared_ptr<zopUI::cLabel> mStructureLabel;
    std::shared_ptr<zopUI::cImageButton> mStructureNameButton;
    std::shared_ptr<zopUI::cImageButton> mClearStructureButton;
    std::shared_ptr<zopUI::cImageButton> mNumberButton;
    std::vector<SwatchPtr> mColorButtons;
    std::shared_ptr<zopUI::cButton> mDeleteButton;
    bool mUpdatingPin = false;
    // Last, so that they go first: on the popup's own controls and on the edited pin.
    std::vector<zopCore::cScopedConnection> mControlConnections;
    zopCore::cScopedConnection mPinConnection;
};

} // namespace Quoravex
