// A purchase killed with SIGKILL at each of its steps, and a fresh process on the same files
// that completes it: the server delivers every paid transaction exactly once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "core/network/APIClient.h"
#include "core/network/CurlHTTPTransport.h"
#include "core/network/HostRotation.h"
#include "core/session/SessionStore.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/NetworkMonitor.h"
#include "payments/PurchaseFlowController.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/FakePathSource.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "platform/store/Store.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/WireConfig.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
namespace store = platform::store;

// Where a child process dies. For duringVerification the parent sends the signal from runChild,
// because only the server can tell that the request has arrived. The other points except none are
// reached inside the child, where an observer or a delegate calls die(). With none the child runs
// to its own exit.
enum class KillPoint {
    none,
    afterPayment,        // the store has the paid transaction; the manager has not seen it
    afterRecord,         // the record is kept as paid and its verification is on its way
    duringVerification,  // the server has the verification request (the parent kills)
    afterVerdict,        // the flow has the server's verdict; the manager has not
    beforeFinish,        // the record is kept as verified; its transaction is not finished
};

// SIGKILL cannot be caught and runs no destructors or exit handlers, so the next process finds
// only what had already been stored. The _exit keeps the noreturn promise should raise ever come
// back.
[[noreturn]] void die() {
    ::raise(SIGKILL);
    ::_exit(99);
}

// Dies at the first purchased transaction it is shown. How far the manager has got by then depends
// on which of the two was registered first, which runApp decides by the kill point.
struct KillingObserver : store::PaymentTransactionObserver {
    void updatedTransactions(store::PaymentQueue&,
                             const std::vector<store::TransactionRef>& transactions) override {
        for (const auto& transaction : transactions) {
            if (transaction->transactionState() == store::TransactionState::purchased) {
                die();
            }
        }
    }
};

// The flow as the manager's delegate, dying as the verdict reaches the manager.
struct KillingManagerDelegate : PurchaseManagerDelegate {
    // Verifications and failures pass through to the flow, so the purchase runs as usual up to the
    // verdict. Only the two success callbacks differ: they die before the transaction is finished.
    void verifyPurchaseRecord(const PurchaseTransactionRecord& record,
                              VerificationCompletion completion) override {
        flow->verifyPurchaseRecord(record, std::move(completion));
    }
    void didFailPurchase(const PurchaseTransactionRecord* record,
                         const platform::Error& error) override {
        flow->didFailPurchase(record, error);
    }
    void didVerifyPurchase(const PurchaseTransactionRecord&) override { die(); }
    void didVerifyPendingPurchase(const PurchaseTransactionRecord&) override { die(); }
    // Must be set before this delegate is installed, since the forwarding calls use it without a
    // check.
    std::shared_ptr<PurchaseFlowController> flow;
};

struct Outcomes : PurchaseFlowDelegate {
    // With killAtVerdict set, the process dies inside the flow's own report of success, so the
    // manager never learns a verdict the server has already given. The next process has to settle
    // the purchase without causing a second delivery.
    void purchaseDidSucceed(const PayRequest&) override {
        if (killAtVerdict) {
            die();
        }
        ++succeeded;
    }
    void purchaseDidFail(const std::string&) override { ++failed; }
    void purchaseDidCancel() override { ++cancelled; }
    void openPayURL(const std::string&) override {}
    bool channelPayIfNeeded(const PayRequest&, const std::string&) override { return false; }
    bool killAtVerdict = false;
    int succeeded = 0;
    int failed = 0;
    int cancelled = 0;
};

// One process of the app: logs in (the first one as a new guest, later ones as the saved
// user), resumes what is pending and, when asked, buys; exits 0 once nothing is pending.
[[noreturn]] void runApp(const std::string& server, KillPoint kill, bool buy, bool confirm,
                         int game) {
    // This function leaves only through _exit or a kill, so the child never returns into the test
    // runner it was forked from. The code tells the parent what happened: 0 for settled, 2 for a
    // failed init, 3 for a failed guest login, 4 for something still pending after 20 seconds.
    auto& loop = platform::MainLoop::shared();
    SDKConfig& config = SDKConfig::shared();
    // Defaults, keychain and store all live under this folder. The variable is inherited through
    // the fork, so each child of one test opens the same files and finds what the previous one
    // left.
    const auto container = std::filesystem::path(std::getenv("APP_CONTAINER"));
    platform::UserDefaults defaults(container / "defaults.json");
    platform::Keychain keychain(container / "Keychain");
    SessionStore sessions(defaults, keychain);
    CurlHTTPTransport transport;
    platform::NetworkPath path;
    path.status = platform::NetworkPath::Status::satisfied;
    path.interfaces = {{"eth0", platform::InterfaceType::wired}};
    auto source = std::make_shared<platform::FakePathSource>(path);
    NetworkMonitor monitor([source] { return source; });
    monitor.startMonitoring(nullptr);
    HostRotation rotation({server}, defaults);
    APIClient api(config, sessions, transport, rotation, monitor);
    bool ready = false;
    api.requestInit([&](nlohmann::json) { ready = true; }, [](platform::Error) { ::_exit(2); });
    if (!loop.runUntil([&] { return ready; })) {
        ::_exit(2);
    }
    if (!sessions.currentUser()) {
        // Init has left the flag true; without this reset the wait below would end before the
        // login was answered.
        ready = false;
        api.guestLogin([&](nlohmann::json) { ready = true; }, [](platform::Error) { ::_exit(3); });
        if (!loop.runUntil([&] { return ready; })) {
            ::_exit(3);
        }
    }
    config.setLoginState(LoginState::loggedIn);

    store::Store appStore(store::StoreConfiguration::fromBundle(platform::Bundle::main()),
                          container / "Store");
    appStore.setTestControls(store::StoreTestControls{});
    // Answers the purchase sheet at once, with true to pay and false to cancel, so no one has to
    // tap.
    appStore.purchaseConfirmation().setSheet(
        [confirm](const store::Product&, const store::Payment&,
                  store::PurchaseConfirmation::Answer answer) { answer(confirm); });
    KillingObserver killer;
    // Placement decides what survives. Registered here, ahead of the manager, the killer sees the
    // payment first and no record is written; for afterRecord it is registered after
    // startStoreObserver, so the manager has handled the same update before the process dies.
    if (kill == KillPoint::afterPayment) {
        appStore.paymentQueue().addTransactionObserver(&killer);
    }
    PurchaseManager purchases(config, appStore, keychain);
    auto flow = std::make_shared<PurchaseFlowController>(config, api, sessions, purchases);
    auto outcomes = std::make_shared<Outcomes>();
    outcomes->killAtVerdict = kill == KillPoint::afterVerdict;
    flow->setDelegate(outcomes);
    flow->startStoreObserver();
    KillingManagerDelegate dying;
    // Takes the flow's place as the manager's delegate, so it is installed only after the flow has
    // been set up and its observer started.
    if (kill == KillPoint::beforeFinish) {
        dying.flow = flow;
        purchases.setDelegate(&dying);
    }
    if (kill == KillPoint::afterRecord) {
        appStore.paymentQueue().addTransactionObserver(&killer);
    }
    if (buy) {
        PayRequest request;
        request.gameOrderNumber = "G-" + std::to_string(game);
        request.productId = "com.example.skyharbor.gems60";
        request.price = "6.00";
        request.productDescription = "60 gems";
        request.serverId = "s1";
        flow->payWithRequest(request, false);
    }
    // Cancelled purchases stay on record until the resends drop them; nothing else may.
    auto nothingPending = [&] {
        const auto records = purchases.recordStore()->allRecords();
        return std::all_of(records.begin(), records.end(), [](const auto& record) {
            return record.status == PurchaseRecordStatus::cancelled;
        });
    };
    // A buy must first report an outcome, because queue and records are also empty before the
    // purchase has got going. A resuming process has no such outcome to wait for and is done once
    // the queue, the records and any running verification are cleared.
    const bool settled = loop.runUntil(
        [&] {
            return (!buy || outcomes->succeeded + outcomes->failed + outcomes->cancelled > 0) &&
                   appStore.paymentQueue().transactions().empty() && nothingPending() &&
                   !purchases.recordStore()->isVerifying();
        },
        20s);
    ::_exit(settled ? 0 : 4);
}

class PurchaseKillTest : public ::testing::Test {
  protected:
    void SetUp() override { server_.start(); }

    // Runs one app process to its end (or until the parent kills it) and answers how it ended.
    int runChild(KillPoint kill, bool buy, bool confirm, int game) {
        // Counted before the fork, so that requests from earlier children are not mistaken for
        // this child's.
        const std::string verifyPath = testsupport::WireConfig::serverPath("verifyReceiptPath");
        const std::size_t verificationsBefore = server_.received(verifyPath).size();
        const pid_t child = ::fork();
        if (child == 0) {
            runApp(server_.baseUrl(), kill, buy, confirm, game);
        }
        // Polls until the server has one more verification than before, then kills while the
        // delayed answer is still outstanding. A child that ended early stays unreaped until
        // waitpid, so its process id cannot have passed to another process when the signal is
        // sent.
        if (kill == KillPoint::duringVerification) {
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (server_.received(verifyPath).size() == verificationsBefore &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(5ms);
            }
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // This is the raw wait status, not an exit code; callers have to take it apart with
        // WIFEXITED, WIFSIGNALED and their companions.
        return status;
    }

    // Declared before the environment entry, which is built from its path, and therefore also
    // destroyed after it.
    testsupport::TempDir container_;
    testsupport::ScopedEnvironment environment_{"APP_CONTAINER", container_.path().string()};
    testsupport::PublisherServerProcess server_;
};

TEST_F(PurchaseKillTest, EveryPaidTransactionIsDeliveredOnceWhereverTheAppDies) {
    // Verification answers come slowly, so a kill can land while the server works.
    server_.queueFault(testsupport::WireConfig::serverPath("verifyReceiptPath"),
                       {{"kind", "delay"}, {"ms", 200}}, 100);
    const std::vector<std::pair<std::string, KillPoint>> points = {
        {"after payment", KillPoint::afterPayment},
        {"after storing the record", KillPoint::afterRecord},
        {"during verification", KillPoint::duringVerification},
        {"after the server's verdict", KillPoint::afterVerdict},
        {"before finish", KillPoint::beforeFinish},
    };
    // Numbers the purchases and doubles as the count of deliveries expected so far: the third kill
    // point buys as game 3, and after its resume the server must list three deliveries.
    int game = 0;
    for (const auto& [name, point] : points) {
        SCOPED_TRACE(name);
        const int killed = runChild(point, true, true, ++game);
        EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
        const std::string verifyPath = testsupport::WireConfig::serverPath("verifyReceiptPath");
        // Taken between the two runs, so any growth means that the resuming process asked the
        // server again.
        const std::size_t verifiedBefore = server_.received(verifyPath).size();
        // This process buys nothing, so whatever it settles was left behind by the killed one. The
        // game number is not used without a buy.
        const int resumed = runChild(KillPoint::none, false, true, 0);
        EXPECT_TRUE(WIFEXITED(resumed) && WEXITSTATUS(resumed) == 0) << resumed;
        if (point == KillPoint::beforeFinish) {
            EXPECT_EQ(server_.received(verifyPath).size(), verifiedBefore)
                << "a purchase decided before the kill is finished without a new verification";
        }
        EXPECT_EQ(server_.deliveries().size(), std::size_t(game));
    }
    // The sixth purchase is declined at the sheet. It must settle cleanly with exit code 0 and add
    // no delivery, so the total stays at five, one for each kill point.
    const int unpaid = runChild(KillPoint::none, true, false, ++game);
    EXPECT_TRUE(WIFEXITED(unpaid) && WEXITSTATUS(unpaid) == 0) << unpaid;

    const nlohmann::json deliveries = server_.deliveries();
    EXPECT_EQ(deliveries.size(), points.size()) << deliveries.dump() << "\n" << server_.log();
    // The number of entries alone would not reveal a repeat counted within one of them, so each
    // count is checked as well.
    for (const auto& delivery : deliveries) {
        EXPECT_EQ(delivery["count"], 1) << deliveries.dump();
    }
}

}  // namespace
}  // namespace sdk
