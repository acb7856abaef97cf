#include "server/ReportEndpoints.h"
#include "platform/runtime/BoundedJson.h"

namespace server {

void ReportEndpoints::registerIn(EndpointTable& table) {
    using S = EndpointTable::Session;
    const auto& c = context_.config;
    table.add(c.endpointPath("roleReportPath"), S::required,
              [this](ApiCall& call) { return roleReport(call); });
    table.add(c.endpointPath("reportPath"), S::required,
              [this](ApiCall& call) { return typedReport(call); });
    table.add(c.endpointPath("reportQueryPath"), S::required,
              [this](ApiCall& call) { return typedQuery(call); });
}

nlohmann::json ReportEndpoints::roleReport(ApiCall& call) {
    nlohmann::json role = call.params;
    role.erase(key("userKey"));
    role.erase(key("timestampKey"));
    context_.state.reports.addRoleReport(call.user->id, role, call.now);
    return context_.replies.success();
}

nlohmann::json ReportEndpoints::typedReport(ApiCall& call) {
    const std::string type = call.text(key("typeKey"));
    if (type.empty()) {
        return context_.replies.error("a report needs its type");
    }
    const auto& value = call.params.value(key("reportValueKey"), nlohmann::json());
    const std::string text =
        value.is_string() ? value.get<std::string>() : platform::BoundedJson::text(value);
    context_.state.reports.addReport(call.user->id, type, text, call.now);
    return context_.replies.success();
}

nlohmann::json ReportEndpoints::typedQuery(ApiCall& call) {
    const std::string type = call.text(key("typedQueryKey1"));
    if (type.empty()) {
        return context_.replies.error("a query needs its type");
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& value : context_.state.reports.reportValues(call.user->id, type)) {
        list.push_back(value);
    }
    return context_.replies.success({{key("reportResultListKey"), list}});
}

}  // namespace server
