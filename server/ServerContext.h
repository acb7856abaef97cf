#pragma once

#include "platform/store/receipt/ReceiptSignature.h"
#include "server/AnswerTemplates.h"
#include "server/ApiCall.h"
#include "server/BrokerAccounts.h"
#include "server/FaultQueue.h"
#include "server/ProtocolConfig.h"
#include "server/Replies.h"
#include "server/ServerOptions.h"
#include "server/ServerState.h"

namespace server {

// What the endpoints and the control API share.
struct ServerContext {
    const ProtocolConfig& config;
    const ServerOptions& options;
    ServerState& state;
    AnswerTemplates& templates;
    FaultQueue& faults;
    // Checks the local store's receipts.
    const platform::store::ReceiptSignature& receipts;
    const Replies& replies;
    // The push clients' accounts on the broker.
    BrokerAccounts& brokerAccounts;

    // The salt requests after init are signed with: the one the init answer hands out.
    std::string issuedSalt() const {
        const auto answer = templates.initAnswer();
        const std::string set =
            ApiCall::textIn(answer.value(config.text("sdkSchemePrefix"), nlohmann::json::object()),
                            config.text("initResponseValueKey"));
        return set.empty() ? state.secrets.signingSalt() : set;
    }
};

}  // namespace server
