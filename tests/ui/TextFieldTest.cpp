#include "core/cNativeLocalization.h"
#include "ui/cClipboard.h"
#include "ui/cTextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zopUI;

namespace
{
struct sTextRecorder
{
    std::vector<std::string> texts;
    explicit sTextRecorder(cTextField& field)
    {
        field.textChanged.connect(this,
                                  [this](zopCore::cString const& t) { texts.push_back(t.toStdString()); });
    }
};
} // namespace

TEST(TextField, SetTextHonoursRewritesAndVetoes)
{
    cTextField field;
    field.setText("old");
    sTextRecorder rec(field);

    EXPECT_FALSE(field.setText("old"));

    field.textWillChange.connect(&field, [](zopCore::cString& proposed, zopCore::cString const& current)
                                 { proposed = proposed == "refused" ? current : proposed; });
    EXPECT_FALSE(field.setText("refused"));
    EXPECT_EQ(field.text(), "old");

    field.textWillChange.disconnect(&field);
    field.textWillChange.connect(&field, [](zopCore::cString& proposed, zopCore::cString const&)
                                 { proposed = "third"; });
    EXPECT_TRUE(field.setText("new"));
    EXPECT_EQ(field.text(), "third");
    EXPECT_EQ(rec.texts, std::vector<std::string>{"third"});
}

TEST(TextField, PresentationSettersFireOnlyOnChange)
{
    cTextField field;
    int placeholders = 0, modes = 0;
    field.placeholderTextChanged.connect(nullptr, [&](zopCore::cString const&) { ++placeholders; });
    field.lineBreakModeChanged.connect(nullptr, [&](int) { ++modes; });
    field.setPlaceholderText("Name");
    field.setPlaceholderText("Name");
    field.setLineBreakMode(kLineBreakByWordWrapping);
    field.setLineBreakMode(kLineBreakByTruncatingMiddle);
    EXPECT_EQ(placeholders, 1);
    EXPECT_EQ(modes, 1);
}

TEST(TextField, PopupPropertiesAndCompletions)
{
    cTextField field;
    EXPECT_FALSE(field.popupProperty(kPopupListRowHeight).has_value());
    EXPECT_EQ(field.popupListRowHeight(), 24);
    EXPECT_EQ(field.popupListInsets(), Insets{});
    field.setPopupProperty(kPopupListRowHeight, 30);
    field.setPopupProperty(kPopupListInsets, Insets{2, 0, 2, 0});
    EXPECT_EQ(field.popupListRowHeight(), 30);
    EXPECT_EQ(field.popupListInsets(), (Insets{2, 0, 2, 0}));
    EXPECT_TRUE(field.removePopupProperty(kPopupListRowHeight));
    EXPECT_FALSE(field.removePopupProperty(kPopupListRowHeight));
    EXPECT_EQ(field.popupBehavior(), kPopupPutsEntryIntoField | kPopupClosesList);

    EXPECT_TRUE(field.completionsFor("a").empty());
    field.setPopupItemsDataSource(
        [](zopCore::cString const& t) {
            return std::vector<zopCore::cString>{t + "1", t + "2"};
        });
    EXPECT_EQ(field.completionsFor("a"), (std::vector<zopCore::cString>{"a1", "a2"}));
}

TEST(TextField, ASearchFieldShowsTheLocalisedPrompt)
{
    auto const folder = std::filesystem::temp_directory_path() / ("qrx-search-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "strings");
    std::ofstream(folder / "strings" / "en.json") << R"({"297": "Search"})";
    std::ofstream(folder / "strings" / "es.json") << R"({"297": "Buscar"})";
    zopCore::cNativeLocalization::setBundle(folder);
    cSearchField field;
    zopCore::cNativeLocalization::setBundle({});
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(field.placeholderText().isEmpty());
    EXPECT_TRUE(field.text().isEmpty());
}

TEST(Clipboard, CopyRefusesEmptyTextAndPasteReadsText)
{
    zopCore::cString text = "unchanged";
    cClipboard::setPasteboard(nullptr);
    EXPECT_FALSE(cClipboard::pasteString(text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(cClipboard::copyString("kept"));
    EXPECT_FALSE(cClipboard::copyString(""));
    EXPECT_TRUE(cClipboard::pasteString(text));
    EXPECT_EQ(text, "kept");
    cClipboard::setPasteboard(nullptr);
}
