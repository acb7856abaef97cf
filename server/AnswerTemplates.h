#pragma once

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "server/ProtocolConfig.h"
#include "server/ServerOptions.h"

namespace server {

// The parts of answers that a publisher sets rather than computes: the init answer (feature
// switches, partner strings, notices, link items, action list, endpoint paths), the order
// answer (pay channels and texts) and the push connection data. Each starts from defaults
// built from the configuration's key maps; the control API changes them by JSON merge patch.
class AnswerTemplates {
  public:
    AnswerTemplates(const ProtocolConfig& config, const ServerOptions& options);

    nlohmann::json initAnswer() const;
    nlohmann::json orderAnswer() const;
    nlohmann::json pushConnection() const;
    void patchInit(const nlohmann::json& patch);
    void replaceInit(const nlohmann::json& answer);
    void patchFeatures(const nlohmann::json& patch);
    void patchOrder(const nlohmann::json& patch);
    void patchPush(const nlohmann::json& patch);
    void reset();
    // The web-pay page that web pay channels open, once the server knows its own address; a
    // reset keeps it.
    void setWebPayPage(std::string address);
    std::string webPayPage() const;

  private:
    nlohmann::json defaultInit() const;
    nlohmann::json defaultOrder() const;
    nlohmann::json defaultPush() const;

    const ProtocolConfig& config_;
    const ServerOptions& options_;
    mutable std::mutex mutex_;
    nlohmann::json init_;
    nlohmann::json order_;
    nlohmann::json push_;
    std::string webPayPage_;
};

}  // namespace server
