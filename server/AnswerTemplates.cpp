#include "server/AnswerTemplates.h"

namespace server {
namespace {

// Every key of a key map, each with the same value.
nlohmann::json allKeys(const ProtocolConfig& config, const char* keyMap,
                       std::initializer_list<const char*> properties, const nlohmann::json& value) {
    nlohmann::json section = nlohmann::json::object();
    for (const char* property : properties) {
        section[config.field(keyMap, property)] = value;
    }
    return section;
}

}  // namespace

AnswerTemplates::AnswerTemplates(const ProtocolConfig& config, const ServerOptions& options)
    : config_(config), options_(options) {
    reset();
}

nlohmann::json AnswerTemplates::defaultInit() const {
    const auto& c = config_;
    auto feature = [&](const char* property) { return c.field("featureSwitchesKeyMap", property); };

    nlohmann::json loginMethods = nlohmann::json::object();
    for (const char* id :
         {"loginMethodId1", "phoneKey", "loginMethodId3", "loginMethodId4", "loginMethodId5"}) {
        loginMethods[c.text(id)] = {{c.field("loginMethodKeyMap", "enabled"), true}};
    }
    nlohmann::json features{
        {feature("autoGuestLogin"), false},
        {feature("loggingEnabled"), true},
        {feature("extraAttributionEnabled"), false},
        {feature("appsFlyerEnabled"), false},
        {feature("facebookEnabled"), false},
        {feature("firebaseEnabled"), false},
        {feature("hidesRegistration"), false},
        {feature("featureText"), ""},
        {feature("loginMethodSettings"), loginMethods},
        {feature("logoURL"), ""},
        {feature("themeColors"),
         {{c.field("themeColorsKeyMap", "panelBackgroundColorHex"),
           c.text("panelBackgroundColorHex")},
          {c.field("themeColorsKeyMap", "mainColorHex"), c.text("mainColorHex")},
          {c.field("themeColorsKeyMap", "navigationButtonColorHex"),
           c.text("navigationButtonColorHex")}}},
        {feature("floatingBall"),
         {{c.field("floatingBallKeyMap", "ballEnabled"), true},
          {c.field("floatingBallKeyMap", "icon"), ""}}},
        {feature("contactInfo"), allKeys(c, "contactInfoKeyMap",
                                         {"facebookPageId", "vkCommunityId", "firstDocumentURL",
                                          "secondDocumentURL", "contact1", "contact2", "url"},
                                         "")},
        {feature("webPortalLink"),
         {{c.field("linkItemKeyMap", "enabled"), true},
          {c.field("linkItemKeyMap", "title"), "User centre"},
          {c.field("linkItemKeyMap", "number"), 0},
          {c.field("linkItemKeyMap", "url"), ""}}},
    };
    nlohmann::json partners = nlohmann::json::object();
    for (const auto& key : c.jsonKeys("serverStringsKeyMap")) {
        partners[key] = "";
    }
    return {
        {c.text("initEndpointsKey"), c.endpointTable()},
        {c.text("initFeatureSwitchesKey"), features},
        {c.text("initServerStringsKey"), partners},
        {c.text("initExtraInfoKey"),
         allKeys(c, "initConfigExtraInfoKeyMap", {"notice", "version", "region", "channel"}, "")},
        {c.text("actionListKey"), nlohmann::json::array()},
    };
}

nlohmann::json AnswerTemplates::defaultOrder() const {
    auto order = [&](const char* property) { return config_.field("payOrderKeyMap", property); };
    auto channel = [&](const char* property) {
        return config_.field("payChannelKeyMap", property);
    };
    nlohmann::json appStore{
        {channel("showsHeader"), false}, {channel("name"), "App Store"},
        {channel("iconURL"), ""},        {channel("type"), config_.text("payTypeAppStoreMarker")},
        {channel("payURL"), ""},         {channel("tagText"), ""},
        {channel("detailText"), ""},     {channel("price"), ""},
        {channel("noteText"), ""},
    };
    return {
        {order("showsChooser"), false},
        {order("channels"), nlohmann::json::array({appStore})},
        {order("detailText"), ""},
        {order("noteText"), ""},
    };
}

nlohmann::json AnswerTemplates::defaultPush() const {
    auto field = [&](const char* property) {
        return config_.field("pushConnectionInfoKeyMap", property);
    };
    return {
        {field("host"), options_.mqttHost},
        {field("port"), std::to_string(options_.mqttPort)},
        {field("keepalive"), 60},
    };
}

nlohmann::json AnswerTemplates::initAnswer() const {
    std::lock_guard lock(mutex_);
    return init_;
}

nlohmann::json AnswerTemplates::orderAnswer() const {
    std::lock_guard lock(mutex_);
    return order_;
}

nlohmann::json AnswerTemplates::pushConnection() const {
    std::lock_guard lock(mutex_);
    return push_;
}

void AnswerTemplates::patchInit(const nlohmann::json& patch) {
    std::lock_guard lock(mutex_);
    init_.merge_patch(patch);
}

void AnswerTemplates::replaceInit(const nlohmann::json& answer) {
    std::lock_guard lock(mutex_);
    init_ = answer;
}

void AnswerTemplates::patchFeatures(const nlohmann::json& patch) {
    std::lock_guard lock(mutex_);
    init_[config_.text("initFeatureSwitchesKey")].merge_patch(patch);
}

void AnswerTemplates::patchOrder(const nlohmann::json& patch) {
    std::lock_guard lock(mutex_);
    order_.merge_patch(patch);
}

void AnswerTemplates::patchPush(const nlohmann::json& patch) {
    std::lock_guard lock(mutex_);
    push_.merge_patch(patch);
}

void AnswerTemplates::setWebPayPage(std::string address) {
    std::lock_guard lock(mutex_);
    webPayPage_ = std::move(address);
}

std::string AnswerTemplates::webPayPage() const {
    std::lock_guard lock(mutex_);
    return webPayPage_;
}

void AnswerTemplates::reset() {
    auto init = defaultInit();
    auto order = defaultOrder();
    auto push = defaultPush();
    std::lock_guard lock(mutex_);
    init_ = std::move(init);
    order_ = std::move(order);
    push_ = std::move(push);
}

}  // namespace server
