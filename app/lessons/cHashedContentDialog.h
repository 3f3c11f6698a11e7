#pragma once

#include "core/cErrorProducer.h"
#include "core/cString.h"
#include "io/cUNCPath.h"
#include "math/Dimension2.h"
#include "ui/cOKCancelModalFrame.h"

#include <memory>

namespace zopUI
{
class cHTMLPane;
}
namespace zopUtilities
{
class cPreferences;
}

namespace Quoravex
{

// A modal OK/Cancel dialog that shows an HTML file of the resources, and shows
// it only when the file's content changed since the user last pressed OK. The
// content's identity is the Base64 text of its SHA-1 digest (28 characters and
// a line feed), kept in the user's preferences under the dialog's own key.
//
// Without a content file there is nothing to agree to: nothing is shown and
// the answer is yes. A file that cannot be read has the empty hash, which no
// stored text matches, so the dialog is shown every time.
class cHashedContentDialog : public zopUI::cOKCancelModalFrame, public zopCore::cErrorProducer
{
public:
    static constexpr int kDefaultWidth = 600;
    static constexpr int kDefaultHeight = 420;

    cHashedContentDialog(zopCore::cString preferenceKey, zopCore::cString const& title, bool showOK);
    ~cHashedContentDialog() override;

    void initializeUI() override;
    virtual void initializeUI(zopMath::Dimension2<int> const& size);

    // Stores the path; answers whether a file exists there.
    bool setContentPath(zopIO::cUNCPath const& path);
    zopIO::cUNCPath const& getContentPath() const { return mContentPath; }
    zopCore::cString const& getPreferenceKey() const { return mPreferenceKey; }
    std::shared_ptr<zopUI::cHTMLPane> getPane() const { return mPane; }

    // The store the hash is kept in; the user's preferences unless set.
    std::shared_ptr<zopUtilities::cPreferences> getPreferences() const;
    void setPreferences(std::shared_ptr<zopUtilities::cPreferences> preferences);

    // True when the content is already accepted or the user pressed OK now.
    // Any thread may call it; the dialog itself runs on the main thread.
    bool displayIfNecessary();

    // The content's hash; empty when the file cannot be read.
    static zopCore::cString computeContentHash(zopIO::cUNCPath const& path);
    // Identical texts, or the same sequence of Base64 alphabet characters. An
    // empty stored text matches no non-empty hash.
    static bool hashesMatch(zopCore::cString const& stored, zopCore::cString const& hash);

    // Shows the dialog on the main thread and stores the hash when the user
    // presses OK; answers whether they did.
    bool showAndRecordHash(zopCore::cString const& hash);

protected:
    // Shows the dialog modally and answers its exit status.
    virtual zopCore::ExitStatus runDialog();

private:
    std::shared_ptr<zopUI::cHTMLPane> mPane;
    zopCore::cString mPreferenceKey;
    zopIO::cUNCPath mContentPath;
    std::shared_ptr<zopUtilities::cPreferences> mPreferences;
};

} // namespace Quoravex
