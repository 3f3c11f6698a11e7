/*
 * Checks a file filter, a controller's enabled event, the decoding of bytes to text and a document
 * that loads a file when it is constructed. The filter gets mostly paths that do not exist, so it
 * is judged by names alone, while the document test writes a real file named after the process id.
 */
#include "utilities/TextDecoding.h"
#include "utilities/cBufferedDocument.h"
#include "utilities/cController.h"
#include "utilities/cExtensionFileFilter.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zopUtilities;
using zopCore::cString;
namespace fs = std::filesystem;

TEST(cExtensionFileFilter, MatchesExtensionsIgnoringCaseAndPassesFolders)
{
    cExtensionFileFilter filter("jpg,jpeg", "JPEG Image");
    EXPECT_EQ(filter.extensions().size(), 2u);
    EXPECT_EQ(filter.description(), "JPEG Image");
    EXPECT_TRUE(filter.accept(zopIO::cFile("/nowhere/A.JPEG")));
    EXPECT_TRUE(filter.accept(zopIO::cFile("/nowhere/b.jpg")));
    EXPECT_FALSE(filter.accept(zopIO::cFile("/nowhere/c.png")));
    // Without a dot the name "jpg" is no extension.
    EXPECT_FALSE(filter.accept(zopIO::cFile("/nowhere/jpg")));
    // An existing folder passes although its name has no listed extension.
    EXPECT_TRUE(filter.accept(zopIO::cFile(fs::temp_directory_path().c_str())));
    // The new list replaces the old one, so JPEG files are refused afterwards.
    filter.setExtensions("png");
    EXPECT_TRUE(filter.accept(zopIO::cFile("/nowhere/c.PNG")));
    EXPECT_FALSE(filter.accept(zopIO::cFile("/nowhere/A.JPEG")));
}

TEST(cController, EnabledEventFiresOnlyOnChange)
{
    cController controller;
    std::vector<bool> changes;
    controller.getEnabledChangedEvent().connect(&changes, [&](bool on) { changes.push_back(on); });
    EXPECT_TRUE(controller.isEnabled());
    // The controller starts enabled, so this call changes nothing; the four calls give only two
    // events.
    controller.setEnabled(true);
    controller.setEnabled(false);
    controller.setEnabled(false);
    controller.setEnabled(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(TextDecoding, ByteOrderMarksDeclarationsAndDefault)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the literals. The UTF-32LE mark begins with the two
    // bytes of the UTF-16LE mark, so the longer one has to be recognised first. An unknown
    // declared charset falls back to UTF-8.
    struct
    {
        std::string bytes;
        char const* encoding;
        std::u16string text;
    } const rows[] = {
        {"h\xC3\xA9", "UTF-8", u"h\u00E9"},
        {"\xEF\xBB\xBFh\xC3\xA9", "UTF-8", u"h\u00E9"},
        {"\xFF\xFEh\0\xE9\0"s, "UTF-16LE", u"h\u00E9"},
        {"\xFE\xFF\0h\0\xE9"s, "UTF-16BE", u"h\u00E9"},
        {"\xFF\xFE\0\0h\0\0\0"s, "UTF-32LE", u"h"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", "ISO-8859-1",
         u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00E9</a>"},
        {"<?xml version='1.0' encoding='no-such-charset'?>x", "UTF-8",
         u"<?xml version='1.0' encoding='no-such-charset'?>x"},
        {"", "UTF-8", u""},
    };
    for (auto const& row : rows)
    {
        std::string encoding;
        EXPECT_EQ(decodeText(row.bytes, &encoding).utf16(), row.text) << row.encoding;
        EXPECT_EQ(encoding, row.encoding);
    }
}

TEST(cBufferedDocument, ReadsTheWholeFile)
{
    fs::path path = fs::temp_directory_path() / ("qrx-doc-" + std::to_string(::getpid()) + ".txt");
    // The length 4 keeps the zero bytes: 2 bytes of mark and 4 of text make the 6 expected below.
    // The temporary stream closes at the end of the statement, so the document finds the bytes on
    // disk.
    std::ofstream(path, std::ios::binary) << "\xFF\xFE" << std::string("a\0b\0", 4);
    cBufferedDocument document(zopIO::cFile(path.c_str()));
    EXPECT_EQ(document.getBytes().size(), 6u);
    EXPECT_EQ(document.getText(), "ab");
    fs::remove(path);
    EXPECT_THROW(cBufferedDocument(zopIO::cFile(path.c_str())), zopCore::cExceptionBase);
}
