#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "server/ApiCall.h"

namespace server {

// The API's paths, each with its handler and whether it needs a signed-in session.
class EndpointTable {
  public:
    enum class Session { required, optional };
    using Handler = std::function<nlohmann::json(ApiCall&)>;
    struct Endpoint {
        Session session = Session::optional;
        Handler handler;
        bool isInit = false;
    };

    void add(const std::string& path, Session session, Handler handler, bool isInit = false) {
        endpoints_[path] = Endpoint{session, std::move(handler), isInit};
    }
    const Endpoint* find(const std::string& path) const {
        auto found = endpoints_.find(path);
        return found == endpoints_.end() ? nullptr : &found->second;
    }

  private:
    std::map<std::string, Endpoint> endpoints_;
};

}  // namespace server
