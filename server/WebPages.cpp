#include "server/WebPages.h"

namespace server {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

std::string page(const std::string& title, const std::string& body, const std::string& script) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body>" + body + "<script>" + script + "</script></body></html>";
}

// A JavaScript string literal of trusted text (the configuration's names).
std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

}  // namespace

WebPages::WebPages(const ProtocolConfig& config) : config_(config) {}

std::string WebPages::link(const std::string& actionEntry, const std::string& query) const {
    return config_.text("sdkSchemePrefix") + "://" + config_.text(actionEntry) + query;
}

std::string WebPages::portal() const {
    return page("User centre",
                std::string("<h1>User centre</h1><p id=\"user\">Not signed in</p>"
                            "<p><a href=\"") +
                    link("jsActionChangePassword") +
                    "\">Change password</a></p>"
                    "<p><a href=\"" +
                    link("jsActionBindPhone") +
                    "\">Bind phone</a></p>"
                    "<p><a href=\"" +
                    link("jsActionRequestAccountDeletion") +
                    "\">Delete account</a></p>"
                    "<p><a href=\"" +
                    link("jsActionLogout") +
                    "\">Log out</a></p>"
                    "<p><a href=\"" +
                    link("jsActionClose") + "\">Close</a></p>",
                std::string("window.onSdkUserInfo = function (info) {"
                            "  var user = info && info.") +
                    config_.text("jsUserInfoKey") +
                    ";"
                    "  document.getElementById('user').textContent ="
                    "    user && user." +
                    config_.text("jsUserNameKey") + " ? 'Signed in as ' + user." +
                    config_.text("jsUserNameKey") +
                    " : 'Guest';"
                    "};"
                    "window.onSdkPageLoaded = function () { location.href = " +
                    quoted(link("jsActionGetUserInfo")) + "; };");
}

std::string WebPages::privacy() const {
    return page("Privacy policy",
                "<h1>Privacy policy</h1><p>We keep your account name, your device's identifier "
                "and your purchases to run the game. We share nothing else.</p>",
                "");
}

std::string WebPages::support() const {
    return page(
        "Customer service",
        std::string("<h1>Customer service</h1><p>Write to us and we answer within a day.</p>"
                    "<p><a href=\"") +
            link("jsActionOpenLink",
                 std::string("?") + config_.text("urlKey") + "=mailto%3Ahelp%40example.org") +
            "\">Mail us</a></p>"
            "<p><a href=\"" +
            link("jsActionDismiss") + "\">Back to the game</a></p>",
        "");
}

void WebPages::registerIn(httplib::Server& server) const {
    const auto serve = [&server](const char* path, std::string body, const char* type) {
        server.Get(path, [body = std::move(body), type](const httplib::Request&,
                                                        httplib::Response& response) {
            response.set_content(body, type);
        });
    };
    serve(kPortalPath, portal(), kHtml);
    serve(kAgreementPath,
          "User agreement\n\nPlay fair, keep your password to yourself, and enjoy the game.\n",
          "text/plain; charset=utf-8");
    serve(kPrivacyPath, privacy(), kHtml);
    serve(kSupportPath, support(), kHtml);
}

nlohmann::json WebPages::initPatch(const std::string& origin) const {
    const auto feature = [this](const char* property) {
        return config_.field("featureSwitchesKeyMap", property);
    };
    return {{config_.text("initFeatureSwitchesKey"),
             {{feature("webPortalLink"),
               {{config_.field("linkItemKeyMap", "url"), origin + kPortalPath}}},
              {feature("contactInfo"),
               {{config_.field("contactInfoKeyMap", "firstDocumentURL"), origin + kAgreementPath},
                {config_.field("contactInfoKeyMap", "secondDocumentURL"), origin + kPrivacyPath},
                {config_.field("contactInfoKeyMap", "url"), origin + kSupportPath}}}}}};
}

}  // namespace server
