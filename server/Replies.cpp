#include "server/Replies.h"

namespace server {

Replies::Replies(const ProtocolConfig& config)
    : statusKey_(config.text("statusKey")),
      success_(config.text("statusSuccess")),
      error_(config.text("statusError")),
      tokenExpired_(config.text("jsActionLogout")),
      redirect_(config.text("statusRedirect")),
      messageKey_(config.text("messageKey")),
      urlKey_(config.text("urlKey")),
      alertKey_(config.text("alertMessageKey")) {}

nlohmann::json Replies::success(nlohmann::json body) const {
    body[statusKey_] = success_;
    return body;
}

nlohmann::json Replies::error(const std::string& message) const {
    return {{statusKey_, error_}, {messageKey_, message}};
}

nlohmann::json Replies::tokenExpired() const {
    return {{statusKey_, tokenExpired_}, {messageKey_, "the session has expired"}};
}

nlohmann::json Replies::redirect(const std::string& url) const {
    return {{statusKey_, redirect_}, {urlKey_, url}};
}

nlohmann::json Replies::withStatus(const std::string& status) const {
    return {{statusKey_, status}};
}

}  // namespace server
