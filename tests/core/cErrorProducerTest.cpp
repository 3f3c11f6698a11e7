/*
 * Checks how a producer turns reports into error records and delivers them to a process-wide event
 * and to its own event. A fixture listens to both and collects the records, and a parameterised
 * table runs through the silent flag, the show-all flag and the filter. Further cases cover the
 * order of the two events, the level of each report call, a custom record factory and copying a
 * record. The global event and the show-all flag are static state, so each test has to undo what
 * it did to them.
 */
#include "core/cErrorProducer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using zopCore::cError;
using zopCore::cErrorProducer;

namespace
{

// Listens to the process-wide error event for the life of a test and restores
// the show-all flag afterwards.
class ErrorDispatch : public testing::Test
{
protected:
    void SetUp() override
    {
        // The id is kept because the global event outlives the fixture and its listener captures
        // this. The listener on mProducer needs no id here, since mProducer is a member of the
        // same fixture.
        mId = cErrorProducer::getGlobalErrorEvent().addListener([this](std::shared_ptr<cError> error)
                                                                { mGlobal.push_back(error); });
        mProducer.getErrorEvent().addListener([this](std::shared_ptr<cError> error)
                                              { mOwn.push_back(error); });
    }
    void TearDown() override
    {
        // Without this, an error reported in a later test would call into a destroyed fixture.
        cErrorProducer::getGlobalErrorEvent().removeListener(mId);
        cErrorProducer::setShowAllErrors(false);
    }

    cErrorProducer mProducer;
    std::vector<std::shared_ptr<cError>> mGlobal;
    std::vector<std::shared_ptr<cError>> mOwn;
    uint8_t mId = 0;
};

// One row of the delivery table: three inputs and whether the record is expected at both events.
struct sDispatchCase
{
    bool mSilent;
    bool mShowAll;
    int mFilter; // 0 none, 1 passes, 2 stops
    bool mDelivered;
};

void PrintTo(sDispatchCase const& c, std::ostream* os)
{
    *os << (c.mSilent ? "silent" : "loud") << (c.mShowAll ? " showAll" : "") << " filter" << c.mFilter;
}

class ErrorDispatchTable : public ErrorDispatch, public testing::WithParamInterface<sDispatchCase>
{
};

TEST_P(ErrorDispatchTable, SilentShowAllAndFilterDecideDelivery)
{
    sDispatchCase const& c = GetParam();
    cErrorProducer::setShowAllErrors(c.mShowAll);
    // Counts how often the filter is asked, which tells a record dropped before the filter from
    // one the filter stopped. A silent record with show-all and filter 2 gives one call and no
    // delivery; without show-all it gives no call.
    int filterCalls = 0;
    // For 0 no filter is installed at all, so that row differs from one whose filter lets the
    // record pass.
    if (c.mFilter)
        mProducer.setErrorFilter(
            [&](std::shared_ptr<cError> const&)
            {
                ++filterCalls;
                // True lets the record through, so 1 passes and 2 stops.
                return c.mFilter == 1;
            });
    // Built by hand rather than through a report call, so the checks below can compare the
    // delivered pointer with this one.
    auto record = std::make_shared<cError>(zopCore::kErrorLevelError, "broken", c.mSilent);
    mProducer.dispatchError(record);

    size_t expected = c.mDelivered ? 1 : 0;
    // ASSERT rather than EXPECT, because element 0 is read below when delivery is expected.
    ASSERT_EQ(mGlobal.size(), expected);
    ASSERT_EQ(mOwn.size(), expected);
    if (c.mDelivered)
    {
        EXPECT_EQ(mGlobal[0], record);
        EXPECT_EQ(mOwn[0], record);
    }
    // A dropped silent record never reaches the filter.
    EXPECT_EQ(filterCalls, c.mFilter && (!c.mSilent || c.mShowAll) ? 1 : 0);
}

// Makes a readable test name from letters and underscores; {true, true, 2, false} becomes
// "silent_showAll_filterStops". mFilter indexes kFilters, so it has to stay within 0 to 2.
std::string dispatchCaseName(testing::TestParamInfo<sDispatchCase> const& info)
{
    static char const* const kFilters[] = {"noFilter", "filterPasses", "filterStops"};
    return std::string(info.param.mSilent ? "silent_" : "loud_") + (info.param.mShowAll ? "showAll_" : "") +
           kFilters[info.param.mFilter];
}

// Covers all twelve combinations of the two flags and three filter modes. A record is delivered
// when it is loud or show-all is on, and the filter does not stop it.
INSTANTIATE_TEST_SUITE_P(
    cErrorProducer, ErrorDispatchTable,
    testing::Values(sDispatchCase{false, false, 0, true}, sDispatchCase{false, false, 1, true},
                    sDispatchCase{false, false, 2, false}, sDispatchCase{false, true, 0, true},
                    sDispatchCase{false, true, 1, true}, sDispatchCase{false, true, 2, false},
                    sDispatchCase{true, false, 0, false}, sDispatchCase{true, false, 1, false},
                    sDispatchCase{true, false, 2, false}, sDispatchCase{true, true, 0, true},
                    sDispatchCase{true, true, 1, true}, sDispatchCase{true, true, 2, false}),
    dispatchCaseName);

TEST_F(ErrorDispatch, GlobalEventFiresBeforeTheProducersOwn)
{
    // Both listeners append to the same string, so the text shows the order of the calls.
    std::string order;
    uint8_t id = cErrorProducer::getGlobalErrorEvent().addListener([&](std::shared_ptr<cError>)
                                                                   { order += "global "; });
    mProducer.getErrorEvent().addListener([&](std::shared_ptr<cError>) { order += "own"; });
    mProducer.reportWarning("w");
    // The listener refers to the local string, so it has to go before the test returns.
    cErrorProducer::getGlobalErrorEvent().removeListener(id);
    EXPECT_EQ(order, "global own");
}

TEST_F(ErrorDispatch, ReportsMakeRecordsOfTheirLevel)
{
    mProducer.reportError("e");
    mProducer.reportWarning("w");
    mProducer.reportInformation("i");
    mProducer.information("j");
    // Silent while show-all is off, so this one is dropped and four records remain out of five
    // reports.
    mProducer.reportError("silent", true);
    ASSERT_EQ(mOwn.size(), 4u);
    std::vector<int> levels;
    std::string messages;
    for (auto const& record : mOwn)
    {
        levels.push_back(record->getLevel());
        messages += record->getMessage().toStdString();
        // A record whose code was not set carries -1.
        EXPECT_EQ(record->getCode(), -1);
        EXPECT_FALSE(record->isSilent());
    }
    // Errors have level 2, warnings 1, and both ways of giving information 0.
    EXPECT_EQ(levels, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(messages, "ewij");
}

class cTaggedError : public cError
{
public:
    using cError::cError;
    // Copies as the derived type, so a copy taken through a cError pointer is still a
    // cTaggedError.
    std::shared_ptr<cError> copy() const override { return std::make_shared<cTaggedError>(*this); }
};

TEST_F(ErrorDispatch, TheFactoryMakesTheRecords)
{
    // The factory receives the level, text and silent flag of the report and returns the record to
    // dispatch. The code 42 and the derived type prove that its record is the one delivered.
    mProducer.setErrorFactory(
        [](int level, zopCore::cString const& message, bool silent)
        {
            auto record = std::make_shared<cTaggedError>(level, message, silent);
            record->setCode(42);
            return record;
        });
    mProducer.reportError("made");
    ASSERT_EQ(mGlobal.size(), 1u);
    EXPECT_NE(dynamic_cast<cTaggedError*>(mGlobal[0].get()), nullptr);
    EXPECT_EQ(mGlobal[0]->getCode(), 42);
    EXPECT_NE(dynamic_cast<cTaggedError*>(mGlobal[0]->copy().get()), nullptr);
}

TEST(cError, HoldsItsFieldsAndCopiesThem)
{
    cError error(zopCore::kErrorLevelWarning, "message");
    error.setCode(7);
    error.setDetail("detail");
    auto copy = error.copy();
    // Changed after the copy was taken; the copy keeps "message", so the two share no text.
    error.setMessage("changed");
    EXPECT_EQ(copy->getMessage(), "message");
    EXPECT_EQ(copy->getDetail(), "detail");
    EXPECT_EQ(copy->getCode(), 7);
    EXPECT_EQ(copy->getLevel(), 1);
    EXPECT_EQ(error.getMessage(), "changed");
}

} // namespace
