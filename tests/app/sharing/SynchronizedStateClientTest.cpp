#include "app/sharing/cSynchronizedStateClient.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quoravex;

// A session I/O the test drives: connected while the test says so, with an
// error text the test sets.
class cFakeSessionIO : public QRXSharedWorkspaceStateIO_V9
{
public:
    bool isConnected() const override { return true; }
    void setError(char const* text) { mErrorMessage = text; }
};

class SynchronizedStateClientTest : public ::testing::Test
{
protected:
    SynchronizedStateClientTest()
    {
        mClient.mConnectionStatusChanged.connect(this,
                                                 [this](cSynchronizedStateClient::ConnectionStatus status,
                                                        uint16_t users, zopCore::cString const& text) {
                                                     mReports.push_back({status, users, text.toStdString()});
                                                 });
    }
    ~SynchronizedStateClientTest() override { QRXSharedWorkspaceStateIO_V9::setFactory(nullptr); }

    void useFakeSessions()
    {
        QRXSharedWorkspaceStateIO_V9::setFactory(
            [this]
            {
                auto io = std::make_unique<cFakeSessionIO>();
                mLastIO = io.get();
                return std::make_pair(std::unique_ptr<QRXSharedWorkspaceStateIO_V9>(std::move(io)),
                                      zopCore::cString());
            });
    }
    void connect() { mClient.connectServer("host", 1, {}, "secret"); }

    struct sReport
    {
        int mStatus;
        int mUsers;
        std::string mText;
        bool operator==(sReport const&) const = default;
    };

    cSynchronizedStateClient mClient{95, {3}};
    std::vector<sReport> mReports;
    cFakeSessionIO* mLastIO = nullptr;
};

TEST_F(SynchronizedStateClientTest, withoutATransportEveryConnectionFails)
{
    connect();
    EXPECT_EQ(mReports, (std::vector<sReport>{{cSynchronizedStateClient::Failed, 0, "Raknet not enabled."}}));
    EXPECT_FALSE(mClient.isConnected());
    EXPECT_EQ(mClient.getSessionIO(), nullptr);
    EXPECT_EQ(mClient.getLastMessage(), "Raknet not enabled.");
    mClient.disconnectServer();
    EXPECT_EQ(mReports.size(), 1u) << "no session, nothing to report";
}

TEST_F(SynchronizedStateClientTest, aSessionOpensClosesAndIsReplacedCleanly)
{
    useFakeSessions();
    connect();
    EXPECT_TRUE(mReports.empty()) << "Connected follows from the session";
    ASSERT_NE(mLastIO, nullptr);
    EXPECT_EQ(mLastIO->getStateTypeList(), std::vector<uint8_t>{3});
    mLastIO->mConnected.fire(70003u);
    EXPECT_EQ(mReports.back(), (sReport{cSynchronizedStateClient::Connected, 4467, ""}));

    // Connecting again closes the open session first.
    connect();
    mLastIO->mConnected.fire(1u);
    EXPECT_EQ(mReports, (std::vector<sReport>{{cSynchronizedStateClient::Connected, 4467, ""},
                                              {cSynchronizedStateClient::Disconnected, 0, ""},
                                              {cSynchronizedStateClient::Connected, 1, ""}}));

    mLastIO->setError("peer gone");
    mLastIO->mConnectionLost.fire();
    EXPECT_EQ(mReports.back(), (sReport{cSynchronizedStateClient::Failed, 0, "peer gone"}));
    EXPECT_EQ(mClient.getSessionIO(), nullptr);
}

TEST_F(SynchronizedStateClientTest, aSessionWithAnErrorTextIsNotReportedConnected)
{
    useFakeSessions();
    connect();
    mLastIO->setError("refused");
    mLastIO->mConnected.fire(2u);
    EXPECT_TRUE(mReports.empty());
    mClient.disconnectServer();
    EXPECT_EQ(mReports, (std::vector<sReport>{{cSynchronizedStateClient::Failed, 0, "refused"}}));
}

} // namespace
