/*
 * Gives each partner call two destinations. call() wraps the arguments if needed and send() hands
 * the same shared arguments to the journal and then to the channel, while note() stops at the
 * journal.
 */
#include "platform/partners/PartnerService.h"

#include "platform/partners/PartnerLog.h"
#include "platform/partners/PartnerSecrets.h"

namespace platform::partners {

// settings_ is declared first and so initialised first; the journal and the channel read the
// member, because the parameter has been moved from.
PartnerService::PartnerService(Settings settings)
    : settings_(std::move(settings)),
      journal_(settings_.journalFile.empty() ? PartnerJournal::defaultFile(settings_.partner)
                                             : settings_.journalFile),
      channel_(settings_.partner, settings_.endpoint, settings_.limits) {}

void PartnerService::call(const std::string& name, nlohmann::json arguments,
                          PartnerChannel::Completion completion) {
    send(name, PartnerArguments::of(asObject(std::move(arguments))), std::move(completion));
}

nlohmann::json PartnerService::asObject(nlohmann::json arguments) {
    if (!arguments.is_object()) {
        return nlohmann::json{{"value", std::move(arguments)}};
    }
    return arguments;
}

void PartnerService::send(const std::string& name,
                          std::shared_ptr<const PartnerArguments> arguments,
                          PartnerChannel::Completion completion) {
    // Must come before the channel's send, which moves the pointer away.
    journal_.record(name, arguments);
    channel_.send(name, std::move(arguments), std::move(completion));
}

void PartnerService::note(const std::string& name, const nlohmann::json& arguments) {
    journal_.record(name, arguments);
}

void PartnerService::log(std::string_view text) const {
    PartnerLog::line(settings_.partner, text);
}

std::filesystem::path PartnerService::fileNamed(const std::string& suffix) const {
    // The suffix follows the name directly: partner "acme" with ".id" gives "acme.id" in the
    // journal's directory.
    return journal_.file().parent_path() / (settings_.partner + suffix);
}

}  // namespace platform::partners
