#pragma once

#include "app/base/QRXProperty.h"
#include "app/developer/PinsFile.h"
#include "core/cConnectionSet.h"
#include "core/cErrorProducer.h"
#include "core/cString.h"
#include "io/cFile.h"

#include <boost/any.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zopGraphics
{
class cCamera;
class cNode;
} // namespace zopGraphics

namespace zopUI
{
class cComponent;
class cMenuItem;
class cFileChooser;
class cFrame;
class cSceneGraphTreeDataSource;
} // namespace zopUI

namespace zopUtilities
{
class cTimer;
}

namespace Quoravex
{

class cMenuItemDirectory;

// The application's developer toolbox: owns the development flag, and gives
// the items of the Develop menu their behaviour (pins-file tools, the "Pins"
// and "Scene Graph" inspector windows, the text exports and "Display IDs").
// One instance lives from start-up to shut-down, published as
// QRXProperty::kDevelopment.
class cDevelopment : public zopCore::cErrorProducer
{
public:
    // One scene the "Scene Graph" window can show.
    struct SceneView
    {
        SceneView(zopCore::cString name, std::shared_ptr<zopGraphics::cCamera> camera,
                  std::shared_ptr<zopGraphics::cNode> root);

        zopCore::cString mName;
        std::shared_ptr<zopGraphics::cCamera> mCamera;
        std::shared_ptr<zopGraphics::cNode> mRoot;
    };

    // Makes the file dialogs; tests give one that answers as scripted.
    using FileChooserFactory = std::function<std::shared_ptr<zopUI::cFileChooser>()>;

    explicit cDevelopment(FileChooserFactory chooser = {}, PinsFileQuestion ask = askInOptionPane);
    virtual ~cDevelopment();
    cDevelopment(cDevelopment const&) = delete;
    cDevelopment& operator=(cDevelopment const&) = delete;

    void setDevelopmentEnabled(bool enabled);
    bool isDevelopmentEnabled() const;
    bool isDebugEnabled() const;

    // Menu handlers (main thread).
    void openPins();
    // Writes the pins the user placed (the user pin sets of the pin manager)
    // to a chosen pins file.
    void savePins();
    void convertPinFile();
    void convertPinFiles();
    void processPinFiles();
    void displayPins();
    void displaySceneGraph();
    void outputCurrentAlphaState();
    void outputMorphidexTranslations();

    std::shared_ptr<zopUI::cFrame> const& getPinsWindow() const { return mPinsWindow; }
    std::shared_ptr<zopUI::cFrame> const& getSceneGraphWindow() const { return mSceneGraphWindow; }
    std::shared_ptr<zopUtilities::cTimer> const& getRefreshTimer() const { return mRefreshTimer; }
    std::vector<std::shared_ptr<SceneView>> const& getSceneList() const { return mSceneList; }

private:
    enum class Dialog
    {
        kOpen,
        kOpenSeveral,
        kSave,
    };

    void menuManagerChanged(boost::any const& value);
    void wireItems(cMenuItemDirectory const& menus);
    static void showDisplayIDs(boost::any const& value);
    // The chosen files of a dialog with one extension filter over the parent
    // (the main window when none is given); empty when it was not accepted.
    std::vector<zopIO::cFile> chooseFiles(Dialog dialog, zopCore::cString const& extension,
                                          zopCore::cString const& description,
                                          zopUI::cComponent* parent = nullptr) const;
    std::optional<zopIO::cFile> chooseFile(Dialog dialog, zopCore::cString const& extension,
                                           zopCore::cString const& description,
                                           zopUI::cComponent* parent = nullptr) const;

    void buildSceneGraphWindow();
    void buildSceneList();
    void exportSceneGraph();
    void buildPinsWindow();

    FileChooserFactory mChooser;
    PinsFileQuestion mAsk;
    std::shared_ptr<zopUI::cFrame> mPinsWindow;
    std::shared_ptr<zopUI::cFrame> mSceneGraphWindow;
    std::shared_ptr<zopUtilities::cTimer> mRefreshTimer;
    std::vector<std::shared_ptr<SceneView>> mSceneList;
    std::shared_ptr<zopUI::cSceneGraphTreeDataSource> mSceneGraphSource;
    bool mDisplayIDsFollowed = false;
    // On the wired items' selected and checked events, one listener each; on the
    // scene graph window's selector (held weakly), refresh timer and showing.
    // Last, so that they go first.
    zopCore::cConnectionSet mItemConnections;
    std::vector<zopCore::cScopedConnection> mSceneGraphConnections;
    zopCore::cScopedConnection mDisplayableConnection;
};

} // namespace Quoravex
