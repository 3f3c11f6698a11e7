/*
 * Connects menu items to developer tools and carries out the file-based ones. Publishing a menu
 * manager triggers the wiring, which reads the development and debug flags at that moment, so they
 * must be set before the menus are published. A handler typically asks for its files first, then
 * fetches what it needs from the property store and passes it to the pins or export functions.
 * Failures those functions report through a callback or the job runner reach the user through the
 * question function given at construction.
 */
#include "app/developer/cDevelopment.h"

#include "app/base/cMenuItemDirectory.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/developer/DeveloperExports.h"
#include "app/developer/GLTFPins.h"
#include "app/uimanager/cUIManager.h"
#include "core/cExceptionBase.h"
#include "io/cTextOutput.h"
#include "morphidex/cMorphidex.h"
#include "ui/cFileChooser.h"
#include "ui/cMenuItem.h"
#include "ui/cQuestionOptions.h"
#include "ui/cWindow.h"
#include "utilities/cExtensionFileFilter.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

namespace Quoravex
{

namespace
{
constexpr char kDisplayIDsItem[] = "Display IDs";

using Handler = void (cDevelopment::*)();

// Pairs the identifier under which a menu item is found with the method it calls, so a new command
// needs only a table row.
struct sItem
{
    char const* mIdentifier;
    Handler mHandler;
};

// Wired only while the development flag is on. The texts are lookup keys: one that matches no menu
// item leaves its handler unreachable from the menu, without an error.
constexpr sItem kDevelopmentItems[] = {
    {"Open Pins", &cDevelopment::openPins},
    {"Save Pins", &cDevelopment::savePins},
    {"Convert GLTF to Pins", &cDevelopment::convertPinFile},
    {"Convert GLTF to Pins (Multiple)", &cDevelopment::convertPinFiles},
    {"Display Pins", &cDevelopment::displayPins},
    {"Add Identifier to Pins", &cDevelopment::processPinFiles},
    {"Display Scene Graph", &cDevelopment::displaySceneGraph},
};

// Depends on the debug option alone, so these items work with the development flag off too.
constexpr sItem kDebugItems[] = {
    {"Output Current Alpha State", &cDevelopment::outputCurrentAlphaState},
    {"Output Morphidex Translations", &cDevelopment::outputMorphidexTranslations},
};

// Null before a UI manager is published; the dialogs are then given no parent.
std::shared_ptr<zopUI::cWindow> mainWindow()
{
    auto const manager = cUIManager::getPublished();
    return manager ? manager->getMainWindow() : nullptr;
}

std::shared_ptr<cMenuItemDirectory> menuDirectory(boost::any const& value)
{
    // The empty test comes first because any_cast throws on an empty value, as it does on one of
    // another type.
    return value.empty() ? nullptr : boost::any_cast<std::shared_ptr<cMenuItemDirectory>>(value);
}
} // namespace

cDevelopment::SceneView::SceneView(zopCore::cString name, std::shared_ptr<zopGraphics::cCamera> camera,
                                   std::shared_ptr<zopGraphics::cNode> root)
    : mName(std::move(name)), mCamera(std::move(camera)), mRoot(std::move(root))
{
}

cDevelopment::cDevelopment(FileChooserFactory chooser, PinsFileQuestion ask)
    : mChooser(chooser ? std::move(chooser) : FileChooserFactory(&zopUI::cFileChooser::make)),
      mAsk(std::move(ask))
{
    // Every new instance starts with the flag off, whatever was stored before.
    QRXPropertyStore::setProperty(QRXProperty::kDevelopmentFeatures, false);
    // The listener is registered under this object's address, which is the key the destructor
    // removes it by.
    QRXPropertyStore::addPropertyListener(QRXProperty::kMenuManager, this,
                                          [this](QRXProperty, boost::any const& value)
                                          { menuManagerChanged(value); });
}

cDevelopment::~cDevelopment()
{
    // The menu listener captures this object, so it must be gone before the members are destroyed.
    QRXPropertyStore::removeListeners(this);
}

// Only stores the flag. Items already wired stay wired, and others get their handlers when a menu
// manager is next published.
void cDevelopment::setDevelopmentEnabled(bool enabled)
{
    QRXPropertyStore::setProperty(QRXProperty::kDevelopmentFeatures, enabled);
}

bool cDevelopment::isDevelopmentEnabled() const
{
    return QRXPropertyStore::getBoolProperty(QRXProperty::kDevelopmentFeatures);
}

bool cDevelopment::isDebugEnabled() const
{
    return QRXPropertyStore::getBoolProperty(QRXProperty::kDebugOptions);
}

void cDevelopment::menuManagerChanged(boost::any const& value)
{
    // An empty or null value wires nothing.
    if (auto const menus = menuDirectory(value))
        wireItems(*menus);
}

void cDevelopment::wireItems(cMenuItemDirectory const& menus)
{
    auto const wire = [&](sItem const& entry)
    {
        auto const item = menus.findMenuItem(entry.mIdentifier);
        // Menus may lack some of the items; the others are still wired.
        if (!item)
            return;
        // Publishing the same menus again must not call a handler twice.
        mItemConnections.connect(item, item->selected,
                                 [this, handler = entry.mHandler](zopUI::cMenuItem const&)
                                 { (this->*handler)(); });
    };
    if (isDevelopmentEnabled())
        for (sItem const& entry : kDevelopmentItems)
            wire(entry);
    // Everything below belongs to the debug option, the "Display IDs" item included.
    if (!isDebugEnabled())
        return;
    for (sItem const& entry : kDebugItems)
        wire(entry);
    // A change of the check mark writes the property; the listener below carries changes of the
    // property back to the item.
    if (auto const displayIDs = menus.findMenuItem(kDisplayIDsItem))
    {
        mItemConnections.connect(displayIDs, displayIDs->checkedChanged,
                                 [](bool checked)
                                 { QRXPropertyStore::setProperty(QRXProperty::kDisplayIDs, checked); });
    }
    // The check mark follows the property whoever writes it. One listener
    // serves every menu manager, since it looks the item up when it runs.
    if (!mDisplayIDsFollowed)
    {
        // Set once and never cleared, so later menu managers add no further listener.
        mDisplayIDsFollowed = true;
        QRXPropertyStore::getPropertyEvent(QRXProperty::kDisplayIDs)
            .connect(this, [](QRXProperty, boost::any const& value) { showDisplayIDs(value); });
    }
    // Gives a newly published item the present value at once, since no change of the property may
    // follow to set its check mark.
    if (auto const displayIDs = menus.findMenuItem(kDisplayIDsItem))
        displayIDs->setToggled(QRXPropertyStore::getBoolProperty(QRXProperty::kDisplayIDs));
}

void cDevelopment::showDisplayIDs(boost::any const& value)
{
    // Fetched when the value changes, so the item found belongs to the current menus and not to
    // those present when the listener was connected.
    auto const menus =
        QRXPropertyStore::getProperty<std::shared_ptr<cMenuItemDirectory>>(QRXProperty::kMenuManager);
    auto const item = menus ? menus->findMenuItem(kDisplayIDsItem) : nullptr;
    // An empty value counts as unchecked.
    if (item)
        item->setToggled(!value.empty() && boost::any_cast<bool>(value));
}

std::vector<zopIO::cFile> cDevelopment::chooseFiles(Dialog dialog, zopCore::cString const& extension,
                                                    zopCore::cString const& description,
                                                    zopUI::cComponent* parent) const
{
    // The factory is asked for each dialog, and the filter and selection mode are set on what it
    // returns.
    auto const chooser = mChooser();
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>(extension, description));
    // Held in a local variable so that the window outlives the raw pointer taken from it while the
    // dialog is open.
    auto const window = mainWindow();
    zopUI::cComponent* const over = parent ? parent : window.get();
    int answer = 0;
    switch (dialog)
    {
    case Dialog::kOpenSeveral:
        // Opening several files is the ordinary open dialog with multiple selection switched on
        // first, hence the fall through.
        chooser->setMultiSelectEnabled(true);
        [[fallthrough]];
    case Dialog::kOpen:
        answer = chooser->showOpenDialog(over);
        break;
    case Dialog::kSave:
        answer = chooser->showSaveAsDialog(over, zopIO::cUNCPath());
        break;
    }
    if (!zopUI::isPositiveOption(answer))
        return {};
    return chooser->selectedFiles();
}

std::optional<zopIO::cFile> cDevelopment::chooseFile(Dialog dialog, zopCore::cString const& extension,
                                                     zopCore::cString const& description,
                                                     zopUI::cComponent* parent) const
{
    // Nothing is returned for a cancelled dialog and for an accepted one without a file alike, so
    // callers need a single test.
    std::vector<zopIO::cFile> const files = chooseFiles(dialog, extension, description, parent);
    if (files.empty())
        return std::nullopt;
    return files.front();
}

void cDevelopment::openPins()
{
    // The choice is not used: pins files are not loaded into the application.
    chooseFile(Dialog::kOpen, "json", "Pin File");
}

void cDevelopment::savePins()
{
    // The file is asked for first, so a cancelled dialog ends the command before any pin is
    // converted.
    auto const file = chooseFile(Dialog::kSave, "json", "Pin File");
    if (!file)
        return;
    json11::Json::array pins;
    auto const manager =
        QRXPropertyStore::getProperty<std::shared_ptr<zopVolumeApp::cPinManager>>(QRXProperty::kPinManager);
    // The 3D set comes before the prosection set in the file. A missing manager or set adds no
    // pins, and the document is still written, with an empty list if need be.
    for (zopVolumeApp::PinSetType const type :
         {zopVolumeApp::kPinSetTypeUser3D, zopVolumeApp::kPinSetTypeUserProsection})
        if (auto const set = manager ? manager->getPinSet(type) : nullptr)
            for (zopVolumeApp::PinPtr const& pin : set->getPins())
                pins.push_back(pinRecord(*pin));
    // The result is not needed, since the callback has already told the user of a failure.
    writePinsFile(pins, *file,
                  [this](zopCore::cString const& message)
                  { mAsk("Save Pin Error", message, kPinsFileNotice); });
}

void cDevelopment::convertPinFile()
{
    auto const gltf = chooseFile(Dialog::kOpen, "gltf", "GLTF File");
    if (!gltf)
        return;
    // Both choices must be made before anything is read. The job refers to these local variables,
    // which works because the run finishes before this method returns.
    auto const output = chooseFile(Dialog::kSave, "json", "JSON File");
    if (!output)
        return;
    // Write failures go to the "Save Pin Error" box; an unreadable glTF file is
    // reported by the run.
    runPinsFileJobs({[&](PinsFileErrorCallback const&) { return convertGLTFFile(*gltf, *output); }},
                    "Save Pin Error", mAsk);
}

void cDevelopment::convertPinFiles()
{
    // Choosing a folder takes no extension filter, so this goes to the chooser directly and not
    // through chooseFiles.
    auto const chooser = mChooser();
    int const answer = chooser->showDirectoryDialog("Select GLTF Root Directory", mainWindow());
    // The selection is tested as well as the answer, because front() on an empty list is
    // undefined.
    if (!zopUI::isPositiveOption(answer) || chooser->selectedFiles().empty())
        return;
    convertGLTFFolder(chooser->selectedFiles().front().getPath().text(), mAsk);
}

void cDevelopment::processPinFiles()
{
    // The qualification is needed: inside the class the plain name finds this method, which hides
    // the free function. A cancelled dialog passes an empty list, and nothing is done.
    Quoravex::processPinFiles(chooseFiles(Dialog::kOpenSeveral, "json", "JSON Files"), mAsk);
}

void cDevelopment::outputCurrentAlphaState()
{
    auto const file = chooseFile(Dialog::kSave, "txt", "Text Files");
    if (!file)
        return;
    auto const datasets =
        QRXPropertyStore::getProperty<std::shared_ptr<cDatasetManager>>(QRXProperty::kDatasetManager);
    // Each step may be null. If there is no manager, current dataset or state model, the command
    // ends without writing to the chosen file.
    auto const dataset = datasets ? datasets->getCurrentDataset() : nullptr;
    auto const states = dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    if (states)
        writeHighlightedObjects(*states, *file);
}

void cDevelopment::outputMorphidexTranslations()
{
    auto const file = chooseFile(Dialog::kSave, "tsv", "Tab Separated Files");
    if (!file)
        return;
    auto const morphidex =
        QRXPropertyStore::getProperty<std::shared_ptr<zopMorphidex::cMorphidex>>(QRXProperty::kMorphidex);
    if (!morphidex)
        return;
    // The terms are loaded before the output is created, and the languages returned here are the
    // ones handed to the table writer.
    std::vector<int> const languages =
        loadTranslationTerms(*morphidex, translationLanguages(), loadLocalizedTerms);
    try
    {
        // Creating, filling and closing the output share one try block, so a failure that shows
        // only on closing is reported too.
        auto const output = zopIO::cTextOutput::createForFile(*file, zopIO::cTextOutput::kUTF8, 1);
        writeTranslationsTable(*morphidex, languages, *output);
        output->close();
    }
    catch (zopCore::cExceptionBase const& error)
    {
        // A menu handler must not let the failure end the application.
        mAsk("Export Error", error.getMessage(), kPinsFileNotice);
    }
}

} // namespace Quoravex
