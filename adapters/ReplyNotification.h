#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

// A handler that an adapter reached by name can answer: the adapter gets a notification name
// and posts its answer there. A one-shot handler hears the first answer only and is then
// forgotten; a lasting one hears every answer for the life of the process. The handler runs on
// the posting thread and must not throw.
class ReplyNotification {
  public:
    using Handler = std::function<void(const nlohmann::json& reply)>;

    // A fresh notification name whose first answer goes to the handler.
    static std::string once(Handler handler);
    static std::string lasting(Handler handler);
    // How many one-shot handlers still wait (to see that answered ones are let go).
    static std::size_t pendingCount();
};

}  // namespace sdk
