// publisher-server: the local publisher backend the SDK talks to, for tests, the demo and anyone
// trying the SDK against a server of their own. See ServerOptions::usage() and ControlApi.h.

#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <thread>

#include "server/AccountEndpoints.h"
#include "server/ApiRouter.h"
#include "server/ControlApi.h"
#include "server/DeviceEndpoints.h"
#include "server/PartnerEndpoints.h"
#include "server/PaymentEndpoints.h"
#include "server/PublisherServer.h"
#include "server/RandomText.h"
#include "server/ReportEndpoints.h"
#include "server/ServerLog.h"
#include "server/StoreReceiptKey.h"
#include "server/WebPayments.h"

namespace {

// SIGINT and SIGTERM are taken by one thread with sigwait, which stops the server in an orderly
// way; every other thread, started later, inherits the blocked mask.
sigset_t blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return signals;
}

int serve(const server::ServerOptions& options, const sigset_t& stopSignals) {
    const auto config = server::ProtocolConfig::load(options.config);
    server::ServerState state(options.database, options.tokenLifetimeSeconds);
    server::AnswerTemplates templates(config, options);
    server::FaultQueue faults;
    const platform::store::ReceiptSignature receipts(server::storeReceiptKey(options.storeConfig));
    const server::Replies replies(config);
    server::BrokerAccounts brokerAccounts(options);
    server::ServerContext context{config, options,  state,   templates,
                                  faults, receipts, replies, brokerAccounts};

    server::EndpointTable endpoints;
    server::AccountEndpoints accounts(context);
    server::PaymentEndpoints payments(context);
    server::ReportEndpoints reports(context);
    server::DeviceEndpoints devices(context);
    accounts.registerIn(endpoints);
    payments.registerIn(endpoints);
    reports.registerIn(endpoints);
    devices.registerIn(endpoints, config.initPath());

    server::ApiRouter router(context, endpoints);
    // Printed for the tests and the demo; anything else on the machine has to read our output.
    const std::string controlToken = server::RandomText::hex(16);
    server::ControlApi control(context, controlToken);
    server::PartnerEndpoints partners(context);
    server::WebPayments webPayments(context);
    server::PublisherServer http(router, control, partners, webPayments, replies);
    const server::WebPages pages(config);
    http.servePages(pages);
    const int port = http.bind(options.port);
    if (port < 0) {
        server::ServerLog::line("cannot listen on 127.0.0.1:" + std::to_string(options.port));
        return 1;
    }
    const std::string origin =
        std::string("http://") + server::PublisherServer::kHost + ":" + std::to_string(port);
    templates.patchInit(pages.initPatch(origin));
    templates.setWebPayPage(origin + server::WebPages::kPayPath);
    std::printf("control-token %s\nlistening %s:%d\n", controlToken.c_str(),
                server::PublisherServer::kHost, port);
    std::fflush(stdout);
    server::ServerLog::line("listening on 127.0.0.1:" + std::to_string(port) + ", database " +
                            options.database.string());

    std::thread stopper([&http, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server::ServerLog::line("signal " + std::to_string(signal) + ": stopping");
        http.stop();
    });
    const bool served = http.run();
    if (!served) {
        // Stopped without a signal: wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    server::ServerLog::line("stopped");
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Request buffers of megabytes (inflated bodies) come from mmap and go back to the system
    // when freed, instead of staying in one of the many threads' heaps.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    const sigset_t stopSignals = blockStopSignals();
    std::string error;
    auto options =
        server::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "publisher-server: %s\n%s", error.c_str(),
                     server::ServerOptions::usage());
        return 2;
    }
    try {
        return serve(*options, stopSignals);
    } catch (const std::exception& exception) {
        server::ServerLog::line(std::string("cannot start: ") + exception.what());
        return 1;
    }
}
