#include "platform/partners/PartnerService.h"

#include "platform/partners/PartnerLog.h"
#include "platform/partners/PartnerSecrets.h"

namespace platform::partners {

PartnerService::PartnerService(Settings settings)
    : settings_(std::move(settings)),
      journal_(settings_.journalFile.empty() ? PartnerJournal::defaultFile(settings_.partner)
                                             : settings_.journalFile),
      channel_(settings_.partner, settings_.endpoint, settings_.limits) {}

void PartnerService::call(const std::string& name, nlohmann::json arguments,
                          PartnerChannel::Completion completion) {
    if (!arguments.is_object()) {
        arguments = nlohmann::json{{"value", std::move(arguments)}};
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(arguments));
    journal_.record(name, shared);
    channel_.send(name, std::move(shared), std::move(completion));
}

void PartnerService::note(const std::string& name, const nlohmann::json& arguments) {
    journal_.record(name, arguments);
}

void PartnerService::log(std::string_view text) const {
    PartnerLog::line(settings_.partner, text);
}

std::filesystem::path PartnerService::fileNamed(const std::string& suffix) const {
    return journal_.file().parent_path() / (settings_.partner + suffix);
}

}  // namespace platform::partners
