#include "app/lessons/cHashedContentDialog.h"

#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "crypto/cNEHash.h"
#include "io/cFile.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cHTMLPane.h"
#include "ui/cWindow.h"
#include "ui/native/cNativeHTMLPane.h"
#include "utilities/cBase64.h"
#include "utilities/cPreferences.h"

#include <vector>

namespace Quoravex
{

namespace
{

// The characters of the Base64 alphabet in the text, in order.
std::u16string base64Characters(zopCore::cString const& text)
{
    std::u16string kept;
    for (char16_t const c : text.utf16())
    {
        bool const letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (letter || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/')
            kept.push_back(c);
    }
    return kept;
}

} // namespace

cHashedContentDialog::cHashedContentDialog(zopCore::cString preferenceKey, zopCore::cString const& title,
                                           bool showOK)
    : zopUI::cOKCancelModalFrame(title, showOK, true), mPreferenceKey(std::move(preferenceKey))
{
}

cHashedContentDialog::~cHashedContentDialog() = default;

void cHashedContentDialog::initializeUI()
{
    initializeUI(zopMath::Dimension2<int>{kDefaultWidth, kDefaultHeight});
}

void cHashedContentDialog::initializeUI(zopMath::Dimension2<int> const& size)
{
    zopUI::cOKCancelModalFrame::initializeUI();
    setInsets(zopUI::Insets{8, 20, 16, 20});
    // The dialog's page is read before anything else goes on (the agreement comes
    // before the main window): web views held for the start-up's first frame are
    // let go, or it would show an empty box until then.
    zopUI::cNativeHTMLPane::releaseWebViews();
    mPane = std::make_shared<zopUI::cHTMLPane>();
    mPane->setMinimumSize(size);
    if (auto const layout = getContentLayout())
        layout->addComponent(mPane, zopUI::kBorderCenter);
}

bool cHashedContentDialog::setContentPath(zopIO::cUNCPath const& path)
{
    mContentPath = path;
    return zopIO::cFile(path).exists();
}

std::shared_ptr<zopUtilities::cPreferences> cHashedContentDialog::getPreferences() const
{
    return mPreferences ? mPreferences : zopUtilities::cPreferences::getUserPreferences();
}

void cHashedContentDialog::setPreferences(std::shared_ptr<zopUtilities::cPreferences> preferences)
{
    mPreferences = std::move(preferences);
}

zopCore::cString cHashedContentDialog::computeContentHash(zopIO::cUNCPath const& path)
{
    zopIO::cFile const file(path);
    if (file.isDirectory() || !file.isReadable())
        return {};
    auto const stream = zopIO::cInputStreamProducer::openURI(path.toURI());
    if (!stream)
        return {};
    auto const hash = zopCrypto::cNEHash::create(zopCrypto::cNEHash::kSHA1);
    std::vector<unsigned char> block(65536);
    for (int count = stream->read(block.data(), static_cast<int>(block.size())); count > 0;
         count = stream->read(block.data(), static_cast<int>(block.size())))
        hash->update(zopCrypto::ByteView(block.data(), static_cast<size_t>(count)));
    zopCrypto::Bytes const digest = hash->getDigest();
    zopUtilities::cBase64 text;
    text.encode(digest.data(), digest.size(), zopUtilities::cBase64::kLineBreaks);
    return text.getText();
}

bool cHashedContentDialog::hashesMatch(zopCore::cString const& stored, zopCore::cString const& hash)
{
    if (stored == hash)
        return true;
    if (stored.isEmpty() || hash.isEmpty())
        return false;
    return base64Characters(stored) == base64Characters(hash);
}

bool cHashedContentDialog::displayIfNecessary()
{
    if (mContentPath.isEmpty())
        return false;
    // No content file: there is nothing to agree to.
    if (!zopIO::cFile(mContentPath).exists())
        return true;
    // A file that cannot be read gives the empty hash, which no stored text
    // matches: the dialog is shown every time.
    zopCore::cString const hash = computeContentHash(mContentPath);
    if (!hash.isEmpty() && hashesMatch(getPreferences()->getString(mPreferenceKey, {}), hash))
        return true;
    if (zopCore::cSystem::isMainThread())
        return showAndRecordHash(hash);
    bool accepted = false;
    zopCore::cThreadBoundary::callAndWait([this, &hash, &accepted] { accepted = showAndRecordHash(hash); });
    return accepted;
}

bool cHashedContentDialog::showAndRecordHash(zopCore::cString const& hash)
{
    setCenterOnShow();
    // Showing builds the content on first use.
    setDisplayable(true);
    if (!mPane)
        initializeUI();
    mPane->setPage(mContentPath.toURI());
    if (runDialog() != zopCore::kExitStatusOK)
        return false;
    getPreferences()->setPreference(mPreferenceKey, hash);
    return true;
}

zopCore::ExitStatus cHashedContentDialog::runDialog()
{
    setDisplayable(true);
    return wait();
}

} // namespace Quoravex
