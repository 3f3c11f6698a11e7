/*
 * Shows the licence agreement with its agree and disagree buttons and lets the user save it as a
 * PDF. Content and PDF come from the resource folder, and the base dialog is given the preference
 * key and the content path. The dialog has to be owned by a shared pointer before its buttons are
 * built, which create() sees to. Saving runs from the button through the file dialog to a copy
 * that replaces the target at the end; a failure there becomes a dispatched error.
 */
#include "app/lessons/cEULADialog.h"

#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "io/StreamUtilities.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cPath.h"
#include "io/cSystemLocation.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cDialogButton.h"
#include "utilities/cExtensionFileFilter.h"

namespace Quoravex
{

namespace
{

// These numbers are keys of localized strings and must match the string table.
constexpr int kTitleId = 443;
constexpr int kSavePDFId = 440;
constexpr int kAgreeId = 441;
constexpr int kDisagreeId = 442;
constexpr int kPDFTypeId = 545;

// The agreement's files live in the "agreement" folder of the resources.
zopIO::cUNCPath resourceFile(char const* name)
{
    zopIO::cUNCPath const folder(zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kResourceFolder),
                                 zopIO::cPath("agreement/"));
    return zopIO::cUNCPath(folder, zopIO::cPath(name));
}

} // namespace

cEULADialog::cEULADialog()
    : cHashedContentDialog(kPreferenceKey, zopCore::cNativeLocalization::getString(kTitleId), true),
      mPDFPath(resourceFile(kPDFFileName))
{
    setContentPath(resourceFile(kContentFileName));
}

cEULADialog::~cEULADialog() = default;

// Initialization is a separate step because shared_from_this, which initializeUI uses, does not
// work inside a constructor.
std::shared_ptr<cEULADialog> cEULADialog::create()
{
    auto dialog = std::make_shared<cEULADialog>();
    dialog->initialize();
    return dialog;
}

void cEULADialog::initializeUI()
{
    cHashedContentDialog::initializeUI();
    mSavePDFButton =
        std::make_shared<zopUI::cDialogButton>(zopCore::cNativeLocalization::getString(kSavePDFId));
    // The dialog owns the button and the connection, so a strong pointer in the handler would form
    // a cycle and the dialog would never be freed.
    std::weak_ptr<cEULADialog> const self = std::static_pointer_cast<cEULADialog>(shared_from_this());
    mSavePDFConnection = zopCore::cScopedConnection(mSavePDFButton, mSavePDFButton->actionPerformed,
                                                    [self]
                                                    {
                                                        if (auto const dialog = self.lock())
                                                            dialog->savePDF();
                                                    });
    addTabComponent(mSavePDFButton, -1);
    if (auto const layout = getOkCancelPanel()->buttonPanelLayoutManager())
        layout->addComponent(mSavePDFButton, zopUI::kBorderLeft);
    getOKButton()->setTitle(zopCore::cNativeLocalization::getString(kAgreeId));
    getOKButton()->setEnabled(true);
    getCancelButton()->setTitle(zopCore::cNativeLocalization::getString(kDisagreeId));
}

// True means that the copy was completed; a cancelled dialog, an empty selection and a failed copy
// all give false.
bool cEULADialog::savePDF()
{
    auto const chooser = mFileChooserFactory();
    chooser->setTitle(zopCore::cNativeLocalization::getString(kSavePDFId));
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>(
        "pdf", zopCore::cNativeLocalization::getString(kPDFTypeId)));
    zopIO::cUNCPath const suggested(mPDFPath.getPath().getLastComponent());
    int const answer = chooser->showSaveAsDialog(this, suggested);
    if (!isConfirmingAnswer(answer) || chooser->selectedFiles().empty())
        return false;
    zopIO::cFile const target = chooser->selectedFiles().front();
    try
    {
        copyPDF(target);
        return true;
    }
    catch (zopCore::cExceptionBase const& failure)
    {
        auto const error = std::make_shared<zopCore::cError>(zopCore::kErrorLevelError,
                                                             "The agreement could not be saved to \"" +
                                                                 target.getPath().toString() + "\".");
        error->setDetail(failure.getMessage() + " No file was written.");
        dispatchError(error);
        return false;
    }
}

// The copy replaces a file the user chose to replace in the save panel, and
// only once it is whole; a failure throws the file streams' reason.
void cEULADialog::copyPDF(zopIO::cFile const& target) const
{
    // The braces matter: with parentheses, this line would declare a function named input and not
    // open a stream.
    zopIO::cFileInputStream input{zopIO::cFile(mPDFPath)};
    zopIO::cAtomicFileOutputStream output(target);
    // A write the file did not take whole fails the close, with the reason.
    zopIO::copyStream(input, output);
    // The explicit close completes the replacement. It is reached only when the copy did not
    // throw, and its own failure goes on to savePDF, which reports it.
    output.close();
}

} // namespace Quoravex
