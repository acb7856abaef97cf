#include "server/SmsCodeStore.h"

#include <openssl/crypto.h>

#include "server/RandomText.h"

namespace server {

SmsCodeStore::SmsCodeStore(Database& database) : database_(database) {
    database_.execute(R"(
        CREATE TABLE IF NOT EXISTS sms_codes (
            area_code TEXT NOT NULL,
            phone TEXT NOT NULL,
            type TEXT NOT NULL,
            code TEXT NOT NULL,
            sent_at INTEGER NOT NULL,
            sequence INTEGER NOT NULL,
            PRIMARY KEY (area_code, phone, type));
    )");
}

SmsCode SmsCodeStore::issue(const std::string& areaCode, const std::string& phone,
                            const std::string& type, std::int64_t now) {
    SmsCode sms{areaCode, phone, type, RandomText::digits(6), now};
    Statement(database_,
              "INSERT OR REPLACE INTO sms_codes (area_code, phone, type, code, sent_at, sequence) "
              "VALUES (?, ?, ?, ?, ?, (SELECT IFNULL(MAX(sequence), 0) + 1 FROM sms_codes))")
        .bind(1, areaCode)
        .bind(2, phone)
        .bind(3, type)
        .bind(4, sms.code)
        .bind(5, now)
        .run();
    return sms;
}

bool SmsCodeStore::matches(const std::string& areaCode, const std::string& phone,
                           const std::string& type, const std::string& code, std::int64_t now) {
    Statement select(database_,
                     "SELECT code, sent_at FROM sms_codes WHERE area_code = ? AND phone = ? AND "
                     "type = ?");
    select.bind(1, areaCode).bind(2, phone).bind(3, type);
    if (!select.step() || now - select.number(1) > kLifetimeSeconds) {
        return false;
    }
    const std::string stored = select.text(0);
    return stored.size() == code.size() &&
           CRYPTO_memcmp(stored.data(), code.data(), code.size()) == 0;
}

void SmsCodeStore::consume(const std::string& areaCode, const std::string& phone,
                           const std::string& type) {
    Statement(database_, "DELETE FROM sms_codes WHERE area_code = ? AND phone = ? AND type = ?")
        .bind(1, areaCode)
        .bind(2, phone)
        .bind(3, type)
        .run();
}

std::optional<SmsCode> SmsCodeStore::latest(const std::string& phone, const std::string& areaCode) {
    Statement select(database_,
                     "SELECT area_code, phone, type, code, sent_at FROM sms_codes WHERE phone = ? "
                     "AND (? = '' OR area_code = ?) ORDER BY sequence DESC LIMIT 1");
    select.bind(1, phone).bind(2, areaCode).bind(3, areaCode);
    if (!select.step()) {
        return std::nullopt;
    }
    return SmsCode{select.text(0), select.text(1), select.text(2), select.text(3),
                   select.number(4)};
}

void SmsCodeStore::clear() {
    database_.execute("DELETE FROM sms_codes");
}

}  // namespace server
