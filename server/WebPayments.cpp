#include "server/WebPayments.h"

#include "foundation/encoding/UrlEncoding.h"
#include "server/RequestIntake.h"
#include "server/ServerLog.h"
#include "server/WebPages.h"

namespace server {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string page(const std::string& body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width\"><title>Web pay</title></head><body>" +
           body + "</body></html>";
}

std::string valueOf(const std::map<std::string, std::string>& parameters, const char* name) {
    const auto found = parameters.find(name);
    return found == parameters.end() ? std::string() : found->second;
}

}  // namespace

WebPayments::WebPayments(ServerContext& context) : context_(context) {}

std::string WebPayments::pageAddress(const std::string& orderNumber) {
    const std::string page = context_.templates.webPayPage();
    if (page.empty()) {
        return page;
    }
    return page + "?" + kOrderParameter + "=" + sdk::UrlEncoding::urlEncoded(orderNumber) + "&" +
           kKeyParameter + "=" + context_.state.orders.webPayKey(orderNumber);
}

void WebPayments::registerIn(httplib::Server& server) {
    server.Get(WebPages::kPayPath, [this](const httplib::Request& request,
                                          httplib::Response& response) {
        std::map<std::string, std::string> parameters(request.params.begin(), request.params.end());
        answer(parameters, false, response);
    });
    server.Post(
        WebPages::kPayPath, [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
            auto body = RequestIntake::readBody(reader);
            if (auto* refusal = std::get_if<RequestIntake::Refusal>(&body)) {
                RequestIntake::refuse(request, response, context_.replies, *refusal);
                return;
            }
            answer(sdk::UrlEncoding::queryParameters(std::get<std::string>(body)), true, response);
        });
}

void WebPayments::answer(const std::map<std::string, std::string>& parameters, bool pays,
                         httplib::Response& response) {
    const std::string orderNumber = valueOf(parameters, kOrderParameter);
    const std::string key = valueOf(parameters, kKeyParameter);
    auto& orders = context_.state.orders;
    Transaction transaction(context_.state.database);
    const auto order = orders.find(orderNumber);
    if (!order || !orders.webPayKeyMatches(orderNumber, key)) {
        response.status = 404;
        response.set_content(page("<h1>Payment link not valid</h1><p id=\"status\">This link "
                                  "pays no order. Start the payment again in the game.</p>"),
                             kHtml);
        return;
    }
    const std::string price =
        ApiCall::textIn(order->request, context_.config.field("payRequestKeyMap", "price"));
    const std::string description = ApiCall::textIn(
        order->request, context_.config.field("payRequestKeyMap", "productDescription"));
    if (pays && order->status == OrderStore::kPending) {
        orders.setStatus(orderNumber, OrderStore::kPaid);
        orders.deliver(std::string("web:") + orderNumber, orderNumber);
        transaction.commit();
        ServerLog::line(std::string("order ") + orderNumber +
                        " paid on the web-pay page and delivered");
    } else if (pays) {
        ServerLog::line(std::string("order ") + orderNumber +
                        " was settled already; the web payment is ignored");
    }
    const int status =
        pays && order->status == OrderStore::kPending ? OrderStore::kPaid : order->status;
    if (status == OrderStore::kPaid) {
        response.set_content(
            page(std::string("<h1>Paid</h1><p id=\"status\">") + escaped(description) +
                 " is paid. You can return to the game.</p>"),
            kHtml);
        return;
    }
    if (status != OrderStore::kPending) {
        response.status = 409;
        response.set_content(page("<h1>Payment closed</h1><p id=\"status\">This order can no "
                                  "longer be paid.</p>"),
                             kHtml);
        return;
    }
    response.set_content(
        page(std::string("<h1>") + escaped(description) + "</h1><p id=\"price\">" + escaped(price) +
             "</p><form method=\"post\" action=\"" + WebPages::kPayPath +
             "\"><input type=\"hidden\" name=\"" + kOrderParameter + "\" value=\"" +
             escaped(orderNumber) + "\"><input type=\"hidden\" name=\"" + kKeyParameter +
             "\" value=\"" + escaped(key) + "\"><button id=\"pay\" type=\"submit\">Pay " +
             escaped(price) + "</button></form>"),
        kHtml);
}

}  // namespace server
