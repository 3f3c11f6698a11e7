#pragma once

#include "app/lessons/FileChoice.h"
#include "app/lessons/cHashedContentDialog.h"
#include "core/cScopedConnection.h"
#include "io/cFile.h"

#include <memory>

namespace zopUI
{
class cDialogButton;
}

namespace Quoravex
{

// The end-user licence agreement, shown at start-up once for each new text of
// it (key "EULAHash"); OK accepts, Cancel declines. An extra button saves the
// agreement's PDF copy where the user chooses.
class cEULADialog : public cHashedContentDialog
{
public:
    static constexpr char const* kPreferenceKey = "EULAHash";
    static constexpr char const* kContentFileName = "Nolvane End User License Agreement.html";
    static constexpr char const* kPDFFileName = "Nolvane End User License Agreement.pdf";

    cEULADialog();
    ~cEULADialog() override;

    // A dialog in a shared pointer, initialized.
    static std::shared_ptr<cEULADialog> create();

    void initializeUI() override;

    zopIO::cUNCPath const& getPDFPath() const { return mPDFPath; }
    void setPDFPath(zopIO::cUNCPath const& path) { mPDFPath = path; }
    std::shared_ptr<zopUI::cDialogButton> getSavePDFButton() const { return mSavePDFButton; }
    void setFileChooserFactory(FileChooserFactory factory) { mFileChooserFactory = std::move(factory); }

    // Lets the user choose where to save the PDF copy and copies it there; the
    // dialog stays open. False when nothing was copied; a failed copy is
    // reported as "The agreement could not be saved to "PATH"." with the
    // system's reason as its detail.
    bool savePDF();

private:
    void copyPDF(zopIO::cFile const& target) const;

    zopIO::cUNCPath mPDFPath;
    std::shared_ptr<zopUI::cDialogButton> mSavePDFButton;
    FileChooserFactory mFileChooserFactory = defaultFileChooserFactory();
    zopCore::cScopedConnection mSavePDFConnection; // on the button, held weakly; last: it goes first
};

} // namespace Quoravex
