/*
 * Turns a notice's type text into an action number through a lookup table built from the
 * configured comma-separated names. The table is built on the first action() call that has a type
 * and is kept for the life of the process.
 */
#include "foundation/config/NoticeModel.h"

#include <map>
#include <sstream>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"

namespace sdk {
namespace {

constexpr long kActionCount = 9;

const std::map<std::string, long, std::less<>>& actionCodes() {
    static const auto table = [] {
        std::map<std::string, long, std::less<>> codes;
        std::stringstream names(entryText(SDKConfig::shared().strings().actionTypeNames));
        long code = 0;
        // A name's position is its code: "a,b,c" gives a 0, b 1, c 2. Names past the ninth are not
        // read, and names are not trimmed, so " b" would not match "b".
        for (std::string name; code < kActionCount && std::getline(names, name, ','); ++code) {
            // emplace keeps the first code of a repeated name, yet the count still advances:
            // "a,a,b" gives a 0 and b 2.
            codes.emplace(name, code);
        }
        return codes;
    }();
    return table;
}

}  // namespace

long NoticeModel::action() const {
    if (!type) {
        return kUnknownAction;
    }
    const auto found = actionCodes().find(*type);
    return found != actionCodes().end() ? found->second : kUnknownAction;
}

const FieldTable<NoticeModel>& NoticeModel::fields() {
    static const FieldTable<NoticeModel> table{
        {"flag", &NoticeModel::flag},
        {"targetURL", &NoticeModel::targetURL},
        {"text", &NoticeModel::text},
        {"noticeTitle", &NoticeModel::noticeTitle},
        {"noticeExtra", &NoticeModel::noticeExtra},
        {"payload", &NoticeModel::payload},
        {"type", &NoticeModel::type},
    };
    return table;
}

const nlohmann::json& NoticeModel::keyMapping() {
    return SDKConfig::shared().strings().noticeKeyMap;
}

}  // namespace sdk
