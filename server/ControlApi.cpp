#include "server/ControlApi.h"

#include <openssl/crypto.h>

#include <ctime>

#include "platform/runtime/BoundedJson.h"
#include "server/RandomText.h"
#include "server/ServerLog.h"

namespace server {
namespace {

nlohmann::json problem(int& status, int code, const std::string& message) {
    status = code;
    return {{"error", message}};
}

}  // namespace

ControlApi::ControlApi(ServerContext& context, std::string token)
    : context_(context), token_(std::move(token)), publisher_(context.options) {}

bool ControlApi::isLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address == "::ffff:127.0.0.1";
}

std::optional<RequestIntake::Refusal> ControlApi::admissionProblem(
    const httplib::Request& request) const {
    if (!isLoopback(request.remote_addr)) {
        return RequestIntake::Refusal{403, "the control API answers loopback only"};
    }
    const std::string port = std::to_string(request.local_port);
    const std::string host = request.get_header_value("Host");
    if (host != "127.0.0.1:" + port && host != "localhost:" + port) {
        return RequestIntake::Refusal{403, "the control API answers requests for 127.0.0.1:" +
                                               port + " or localhost:" + port + " only"};
    }
    const std::string token = request.get_header_value(kTokenHeader);
    if (token.size() != token_.size() ||
        CRYPTO_memcmp(token.data(), token_.data(), token_.size()) != 0) {
        return RequestIntake::Refusal{403, std::string("the control API needs the token the "
                                                       "server printed at start in ") +
                                               kTokenHeader};
    }
    if (request.method == "POST" || request.method == "PUT") {
        const std::string type = request.get_header_value("Content-Type");
        if (type.substr(0, type.find(';')) != "application/json") {
            return RequestIntake::Refusal{415,
                                          "control requests send their body as "
                                          "application/json"};
        }
    }
    return std::nullopt;
}

void ControlApi::answer(const Handler& handler, const httplib::Request& request,
                        httplib::Response& response, const std::string& text) const {
    int status = 200;
    nlohmann::json answer;
    auto body =
        text.empty()
            ? std::variant<nlohmann::json, platform::BoundedJson::Fault>(nlohmann::json::object())
            : platform::BoundedJson::parse(text);
    if (auto* fault = std::get_if<platform::BoundedJson::Fault>(&body)) {
        answer = problem(status, 400,
                         *fault == platform::BoundedJson::Fault::tooDeep ? "the body nests too deep"
                                                                         : "the body is not JSON");
    } else {
        answer = handler(std::get<nlohmann::json>(body), request, status);
    }
    if (status >= 400) {
        ServerLog::line("control " + request.method + " " + request.path + ": " +
                        answer.value("error", std::string()));
    }
    response.status = status;
    response.set_content(platform::BoundedJson::text(answer), "application/json");
}

void ControlApi::route(httplib::Server& server, const char* method, const std::string& name,
                       Handler handler) {
    const std::string path = std::string(kPrefix) + name;
    const std::string verb = method;
    auto withoutBody = [this, handler](const httplib::Request& request,
                                       httplib::Response& response) {
        answer(handler, request, response, std::string());
    };
    auto withBody = [this, handler](const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& reader) {
        auto body = RequestIntake::readBody(reader);
        if (auto* refusal = std::get_if<RequestIntake::Refusal>(&body)) {
            RequestIntake::refuse(request, response, context_.replies, *refusal);
            return;
        }
        answer(handler, request, response, std::get<std::string>(body));
    };
    if (verb == "GET") {
        server.Get(path, withoutBody);
    } else if (verb == "POST") {
        server.Post(path, withBody);
    } else if (verb == "PUT") {
        server.Put(path, withBody);
    } else {
        server.Delete(path, withoutBody);
    }
}

void ControlApi::registerIn(httplib::Server& server) {
    auto objectOnly = [](const nlohmann::json& body, int& status,
                         const std::function<void()>& apply) -> nlohmann::json {
        if (!body.is_object()) {
            return problem(status, 400, "the body must be a JSON object");
        }
        apply();
        return {{"ok", true}};
    };
    route(server, "GET", "health",
          [](const nlohmann::json&, const httplib::Request&, int&) -> nlohmann::json {
              return {{"ok", true}};
          });
    route(server, "GET", "init", [this](const nlohmann::json&, const httplib::Request&, int&) {
        return context_.templates.initAnswer();
    });
    route(server, "PUT", "init",
          [this, objectOnly](const nlohmann::json& body, const httplib::Request&, int& status) {
              return objectOnly(body, status, [&] { context_.templates.replaceInit(body); });
          });
    route(server, "POST", "init",
          [this, objectOnly](const nlohmann::json& body, const httplib::Request&, int& status) {
              return objectOnly(body, status, [&] { context_.templates.patchInit(body); });
          });
    route(server, "POST", "features",
          [this, objectOnly](const nlohmann::json& body, const httplib::Request&, int& status) {
              return objectOnly(body, status, [&] { context_.templates.patchFeatures(body); });
          });
    route(server, "POST", "order-answer",
          [this, objectOnly](const nlohmann::json& body, const httplib::Request&, int& status) {
              return objectOnly(body, status, [&] { context_.templates.patchOrder(body); });
          });
    route(server, "POST", "push-connection",
          [this, objectOnly](const nlohmann::json& body, const httplib::Request&, int& status) {
              return objectOnly(body, status, [&] { context_.templates.patchPush(body); });
          });
    route(server, "POST", "push",
          [this](const nlohmann::json& body, const httplib::Request&, int& status) {
              return publishPush(body, status);
          });
    route(server, "POST", "faults",
          [this](const nlohmann::json& body, const httplib::Request&, int& status) {
              return queueFault(body, status);
          });
    route(server, "GET", "faults", [this](const nlohmann::json&, const httplib::Request&, int&) {
        return context_.faults.pending();
    });
    route(server, "DELETE", "faults",
          [this](const nlohmann::json&, const httplib::Request&, int&) -> nlohmann::json {
              context_.faults.clear();
              return {{"ok", true}};
          });
    route(
        server, "GET", "received",
        [this](const nlohmann::json&, const httplib::Request& request, int&) -> nlohmann::json {
            return {{"requests", context_.state.journal.entries(request.get_param_value("path"))}};
        });
    route(server, "DELETE", "received",
          [this](const nlohmann::json&, const httplib::Request&, int&) -> nlohmann::json {
              context_.state.journal.clear();
              return {{"ok", true}};
          });
    route(server, "GET", "sms",
          [this](const nlohmann::json&, const httplib::Request& request, int& status) {
              return lastSms(request, status);
          });
    route(server, "POST", "receipts",
          [this](const nlohmann::json& body, const httplib::Request&, int& status) {
              return mintReceipt(body, status);
          });
    route(server, "GET", "deliveries",
          [this](const nlohmann::json&, const httplib::Request&, int&) -> nlohmann::json {
              Transaction transaction(context_.state.database);
              return {{"deliveries", context_.state.orders.deliveries()}};
          });
    route(server, "POST", "order-status",
          [this](const nlohmann::json& body, const httplib::Request&, int& status) {
              return setOrderStatus(body, status);
          });
    route(server, "POST", "expire-tokens",
          [this](const nlohmann::json& body, const httplib::Request&, int& status) {
              return expireTokens(body, status);
          });
    route(server, "POST", "reset",
          [this](const nlohmann::json&, const httplib::Request&, int&) -> nlohmann::json {
              context_.state.reset();
              context_.faults.clear();
              context_.templates.reset();
              ServerLog::line("state reset through the control API");
              return {{"ok", true}};
          });
}

nlohmann::json ControlApi::queueFault(const nlohmann::json& body, int& status) {
    const std::string path = body.is_object() ? body.value("path", std::string()) : std::string();
    if (path.empty() || path.front() != '/') {
        return problem(status, 400, "a fault needs \"path\", the request path it is for");
    }
    const auto count = body.value("count", nlohmann::json(1));
    if (!count.is_number_integer() || count < 1 || count > 1000) {
        return problem(status, 400, "\"count\" is a number of requests from 1 to 1000");
    }
    auto fault = Fault::fromJson(body);
    if (auto* error = std::get_if<std::string>(&fault)) {
        return problem(status, 400, *error);
    }
    context_.faults.add(path, std::get<Fault>(fault), count.get<int>());
    ServerLog::line("fault " + std::get<Fault>(fault).kindName() + " queued for the next " +
                    std::to_string(count.get<int>()) + " requests of " + path);
    return {{"ok", true}};
}

nlohmann::json ControlApi::lastSms(const httplib::Request& request, int& status) {
    const std::string phone = request.get_param_value("phone");
    if (phone.empty()) {
        return problem(status, 400, "name the phone: ?phone=NUMBER");
    }
    Transaction transaction(context_.state.database);
    auto sms = context_.state.smsCodes.latest(phone, request.get_param_value("area_code"));
    if (!sms) {
        return problem(status, 404, "no SMS code was sent to " + phone);
    }
    return {{"phone", sms->phone},
            {"area_code", sms->areaCode},
            {"type", sms->type},
            {"code", sms->code},
            {"sent_at", sms->sentAt}};
}

nlohmann::json ControlApi::mintReceipt(const nlohmann::json& body, int& status) {
    if (!body.is_object() || !body.value("product_id", nlohmann::json()).is_string()) {
        return problem(status, 400, "a receipt needs \"product_id\"");
    }
    // Built front to back: prepending "T" to a temporary makes GCC 12 warn (-Wrestrict).
    std::string transactionId = "T";
    transactionId += RandomText::hex(8);
    const nlohmann::json transaction = body.value("transaction_id", nlohmann::json(transactionId));
    const nlohmann::json order = body.value("order_no", nlohmann::json(""));
    const nlohmann::json user = body.value("user_id", nlohmann::json(""));
    if (!transaction.is_string() || !order.is_string() || !user.is_string()) {
        return problem(status, 400, "\"transaction_id\", \"order_no\" and \"user_id\" are texts");
    }
    const auto& config = context_.config;
    const nlohmann::json username{{config.text("paymentUsernameKey2"), order},
                                  {config.text("paymentUsernameKey3"), user}};
    const nlohmann::json purchase{{"transaction_id", transaction},
                                  {"product_id", body["product_id"]},
                                  {"application_username", username.dump()},
                                  {"purchase_date", std::time(nullptr)},
                                  {"quantity", 1}};
    const auto receipt = context_.receipts.sign({{"bundle_id", "publisher-server"},
                                                 {"receipt_creation_date", std::time(nullptr)},
                                                 {"in_app", nlohmann::json::array({purchase})}});
    if (!receipt) {
        return problem(status, 409, "no store receipt key is configured");
    }
    return {{"receipt", *receipt}, {"transaction_id", transaction}};
}

nlohmann::json ControlApi::setOrderStatus(const nlohmann::json& body, int& status) {
    const auto value = body.is_object() ? body.value("status", nlohmann::json()) : nlohmann::json();
    const std::string order = body.is_object() ? body.value("order_no", std::string()) : "";
    if (order.empty() || !value.is_number_integer() || value < -1 || value > 1) {
        return problem(status, 400, "needs \"order_no\" and \"status\" (1, -1 or 0)");
    }
    Transaction transaction(context_.state.database);
    if (!context_.state.orders.setStatus(order, value.get<int>())) {
        return problem(status, 404, "no order " + order);
    }
    transaction.commit();
    return {{"ok", true}};
}

nlohmann::json ControlApi::expireTokens(const nlohmann::json& body, int& status) {
    std::optional<std::int64_t> user;
    if (body.is_object() && body.contains("user_id")) {
        const auto& id = body["user_id"];
        if (id.is_number_integer()) {
            user = id.get<std::int64_t>();
        } else if (id.is_string() && !id.get<std::string>().empty()) {
            try {
                user = std::stoll(id.get<std::string>());
            } catch (const std::exception&) {
                return problem(status, 400, "\"user_id\" is not an account id");
            }
        } else {
            return problem(status, 400, "\"user_id\" is not an account id");
        }
    }
    Transaction transaction(context_.state.database);
    context_.state.users.expireTokens(user);
    transaction.commit();
    return {{"ok", true}};
}

nlohmann::json ControlApi::publishPush(const nlohmann::json& body, int& status) {
    if (!body.is_object()) {
        return problem(status, 400, "the body must be a JSON object");
    }
    const auto& topic = body.value("topic", nlohmann::json());
    if (!topic.is_string() || topic.get<std::string>().empty() ||
        topic.get<std::string>().find_first_of("+#") != std::string::npos) {
        return problem(status, 400, "\"topic\" must be a topic name without wildcards");
    }
    const auto& message = body.value("message", nlohmann::json());
    const auto& payload = body.value("payload", nlohmann::json());
    if (message.is_object() == payload.is_string()) {
        return problem(status, 400,
                       "give either \"message\" (a JSON object) or \"payload\" (a text)");
    }
    const auto& qos = body.value("qos", nlohmann::json(1));
    if (!qos.is_number_integer() || qos.get<long>() < 0 || qos.get<long>() > 2) {
        return problem(status, 400, "\"qos\" must be 0, 1 or 2");
    }
    const std::string text =
        message.is_object() ? platform::BoundedJson::text(message) : payload.get<std::string>();
    if (auto failure = publisher_.publish(topic.get<std::string>(), text, qos.get<int>())) {
        return problem(status, 502, *failure);
    }
    ServerLog::line(std::string("push published to ") + topic.get<std::string>());
    return {{"ok", true}};
}

}  // namespace server
