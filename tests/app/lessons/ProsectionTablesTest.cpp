/*
 * Tests two table data sources: one that browses prosection series as a tree of folders, and one
 * that lists the pins of a prosection with check boxes. The first addresses a series by its index
 * as the leading part of a path, so the current directory and the filter text together decide the
 * rows. Both announce new content through dataReplaced, and the tests count these calls to show
 * that setting the same value again does nothing. The fixture reads its series from files written
 * to a temporary folder.
 */
#include "TwoProsectionSeries.h"
#include "app/lessons/cProsectionsTableListDataSource.h"
#include "io/cFile.h"
#include "ui/IndexPath.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"
#include "volumeui/cProsectionPinsTableListDataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quoravex::cProsectionsTableListDataSource;
using zopUI::IndexPath;
using zopVolumeApp::cProsectionPinsTableListDataSource;

namespace
{

// Two series: "Upper" with Thorax/Deep and a prosection at its top, "Lower"
// with Abdomen/Renal.
class ProsectionsTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        series = writeTwoProsectionSeries(folder);
        // A fatal failure in SetUp skips the test body, so no test works on a series that did not
        // load.
        ASSERT_TRUE(series[0] && series[1]);
        source.setProsectionSeries(series);
        // Added after the series are set, so that first fill is not counted.
        source.dataReplaced.addListener([this] { ++reloads; });
        source.directoryChanged.addListener([this](zopIO::cPath const& path)
                                            { changes.push_back(path.text()); });
    }

    // Each row as "folder <path>" or "prosection <name>".
    std::vector<std::string> rows()
    {
        // The type of a row is read from its payload. Series rows, as at the root, match neither
        // branch and are left out.
        std::vector<std::string> texts;
        for (size_t i = 0; i < source.getNumberOfRows(); ++i)
        {
            boost::any const payload = source.getDataObject(IndexPath(i)).mValue;
            if (Quoravex::isPathPayload(payload))
                texts.push_back("folder " + boost::any_cast<zopIO::cPath>(payload).text());
            else if (Quoravex::isProsectionPayload(payload))
                texts.push_back(
                    "prosection " +
                    boost::any_cast<Quoravex::ProsectionPayload>(payload).second->getName().toStdString());
        }
        return texts;
    }

    // Declared first and so destroyed last, after the series read from it.
    TempFolder folder;
    std::vector<Quoravex::SeriesPtr> series;
    cProsectionsTableListDataSource source;
    int reloads = 0;
    std::vector<std::string> changes;
};

TEST_F(ProsectionsTable, TheRootListsTheSeriesWithTheirIndices)
{
    ASSERT_EQ(source.getNumberOfRows(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        auto const object = source.getDataObject(IndexPath(i));
        ASSERT_TRUE(Quoravex::isSeriesPayload(object.mValue));
        auto const payload = boost::any_cast<Quoravex::SeriesPayload>(object.mValue);
        EXPECT_EQ(payload.first, series[i]);
        EXPECT_EQ(payload.second, static_cast<int>(i));
    }
    // The second series has index 1, hence "/1/".
    EXPECT_EQ(source.getSeriesPath(series[1]).text(), "/1/");
}

TEST_F(ProsectionsTable, FoldersListTheirOwnRowsAndFiltersSearchTheSubtree)
{
    source.setDirectory(zopIO::cPath("/1/"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"folder /1/Abdomen/"}));
    source.setDirectory(zopIO::cPath("/1/Abdomen/"));
    // Setting the directory again must not announce a change: three calls so far, but two entries
    // in changes.
    source.setDirectory(zopIO::cPath("/1/Abdomen/"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"folder /1/Abdomen/Renal/", "prosection Kidney"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"/1/", "/1/Abdomen/"}));

    // Back to the root, so that the filter covers both series; the counter is then reset to count
    // the filter alone.
    source.setDirectory(zopIO::cPath("/"));
    reloads = 0;
    // Matching ignores case, as "th" finds "Thorax". Kidney has no "th" in its name and is found
    // by its description.
    source.setFilterText("th");
    source.setFilterText("th");
    EXPECT_EQ(reloads, 1);
    // Folders of every series first, then prosections matched by name or description.
    EXPECT_EQ(rows(), (std::vector<std::string>{"folder /0/Thorax/", "prosection Kidney"}));
    // "Thorax" has no "e" and drops out, while its subfolder "Deep" is still found: a folder that
    // does not match does not hide what lies below it.
    source.setFilterText("e");
    // Folders in tree pre-order; a folder's own prosections before its subfolders'.
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"folder /0/Thorax/Deep/", "folder /1/Abdomen/",
                                        "folder /1/Abdomen/Renal/", "prosection Skull", "prosection Heart",
                                        "prosection Lung", "prosection Kidney", "prosection Renal pelvis"}));
    // Clearing the filter brings back the plain listing of the root, the two series.
    source.setFilterText("");
    EXPECT_EQ(source.getNumberOfRows(), 2u);
}

TEST_F(ProsectionsTable, PathsOutsideTheSeriesListAddressNoSeries)
{
    EXPECT_EQ(source.getSeriesForPath(zopIO::cPath("/1/Abdomen/")), series[1]);
    EXPECT_FALSE(source.getSeriesForPath(zopIO::cPath("/")));
    // With two series the valid indices are 0 and 1, so 2 is one past the end; a negative index is
    // refused as well.
    EXPECT_FALSE(source.getSeriesForPath(zopIO::cPath("/2/")));
    EXPECT_FALSE(source.getSeriesForPath(zopIO::cPath("/-1/")));
    // An unknown series or folder gives an empty table, and a row past the end gives an empty
    // value.
    source.setDirectory(zopIO::cPath("/9/Thorax/"));
    EXPECT_EQ(source.getNumberOfRows(), 0u);
    source.setDirectory(zopIO::cPath("/0/Missing/"));
    EXPECT_EQ(source.getNumberOfRows(), 0u);
    EXPECT_TRUE(source.getDataObject(IndexPath(3)).mValue.empty());
}

TEST(ProsectionPinsTable, SortsByTextAndSwitchesPinsAndLabels)
{
    TempFolder folder;
    folder.write("pins.json", R"({"pins": [{"label": {"name": "aorta"}}, {"label": {"name": "Vena"}},
                                           {"label": {"name": "Aort"}}, {"label": {"name": "Aorta"}}]})");
    auto const prosection = std::make_shared<zopVolumeApp::cProsection>(
        json11::Json::object{{"identifier", "p"}, {"pins", "pins.json"}}, zopIO::cUNCPath(folder.path()));
    cProsectionPinsTableListDataSource source;
    int reloads = 0;
    source.dataReplaced.addListener([&] { ++reloads; });
    source.setProsection(prosection);
    // The same prosection again causes no second reload.
    source.setProsection(prosection);
    EXPECT_EQ(reloads, 1);
    std::vector<std::string> texts;
    for (size_t i = 0; i < source.getNumberOfRows(); ++i)
        texts.push_back(source.getText(IndexPath(i), 2).toStdString());
    // Sorted by character code, so capitals come first: "V" is 86 and "a" is 97. "Aort" precedes
    // "Aorta" because it is its beginning.
    EXPECT_EQ(texts, (std::vector<std::string>{"Aort", "Aorta", "Vena", "aorta"}));

    auto const pin = source.getPins()[0];
    // The pin's own flag for its text is on, but the label column shows it as checked only while
    // the pin is visible too.
    pin->setVisible(false);
    pin->setTextVisible(true);
    EXPECT_FALSE(source.getCheckState(IndexPath(0), 1)) << "a hidden pin's label reads off";
    // Checking the label also shows the pin, as the label could not be seen otherwise. Unchecking
    // it below leaves the pin visible.
    source.setCheckState(true, IndexPath(0), 1);
    EXPECT_TRUE(pin->isVisible() && pin->isTextVisible());
    EXPECT_TRUE(source.getCheckState(IndexPath(0), 0) && source.getCheckState(IndexPath(0), 1));
    source.setCheckState(false, IndexPath(0), 1);
    EXPECT_TRUE(pin->isVisible() && !pin->isTextVisible());
    source.setCheckState(false, IndexPath(0), 0);
    EXPECT_FALSE(pin->isVisible());

    // Null empties the table and counts as a reload. The total of two also shows that the check
    // box changes between caused none.
    source.setProsection(nullptr);
    EXPECT_EQ(source.getNumberOfRows(), 0u);
    EXPECT_EQ(reloads, 2);
}

} // namespace
