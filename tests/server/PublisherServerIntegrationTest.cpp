#include <curl/curl.h>
#include <gtest/gtest.h>

#include "tests/server/PublisherServerFixture.h"

namespace {

using namespace servertest;

TEST_F(PublisherServerTest, InitHandsOutEndpointsSaltAndDeviceId) {
    const json answer = callWithSalt(initPath(), {{"device_id", ""}}, baseSalt_);
    EXPECT_EQ(answer[text("initEndpointsKey")], WireConfig::file()["serverEndpointPaths"]);
    EXPECT_EQ(answer[text("sdkSchemePrefix")][text("initResponseValueKey")], salt_);
    EXPECT_NE(salt_, baseSalt_);
    const std::string device = answer[text("deviceKey")][text("idKey")].get<std::string>();
    EXPECT_EQ(device.size(), 36u) << "a new device gets an id";

    server_.patchFeatures({{"auto_guest_login", true}});
    const json changed = callWithSalt(initPath(), {{"device_id", "device-1"}}, baseSalt_);
    EXPECT_EQ(changed[text("initFeatureSwitchesKey")]["auto_guest_login"], true);
    EXPECT_EQ(changed[text("deviceKey")][text("idKey")], "device-1");
}

TEST_F(PublisherServerTest, RejectsRequestsThatAreNotSignedCompressedAndFresh) {
    const std::string guest = path("guestLoginPath");
    const json params{{"device_id", "device-1"}};
    const std::string good = body(params);
    const std::string goodSignature = sdk::Digest::md5HexWithSalt(bytesOf(good), salt_);
    auto signedWith = [](const std::string& bytes, const std::string& salt) {
        return sdk::Digest::md5HexWithSalt(bytesOf(bytes), salt);
    };
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        std::string signature;
    };
    const std::string stale = body(params, std::nullopt, secondsNow() - 301);
    // Well past the 300 s window: the server reads its clock later than the test does.
    const std::string future = body(params, std::nullopt, secondsNow() + 360);
    const std::string noStamp = compressed(params.dump());
    const std::string array = compressed("[1, 2]");
    const std::string notJson = compressed("hello there, this is not JSON");
    const std::string plain = params.dump();
    const std::string truncated = good.substr(0, good.size() - 6);
    const std::vector<Case> cases{
        {"signature of other bytes", guest, good, signedWith(good + "x", salt_)},
        {"signature with the pre-init salt", guest, good, signedWith(good, baseSalt_)},
        {"init signed with the issued salt", initPath(), good, signedWith(good, salt_)},
        {"empty signature", guest, good, ""},
        {"stale time stamp", guest, stale, signedWith(stale, salt_)},
        {"time stamp from the future", guest, future, signedWith(future, salt_)},
        {"no time stamp", guest, noStamp, signedWith(noStamp, salt_)},
        {"array body", guest, array, signedWith(array, salt_)},
        {"body that is not JSON", guest, notJson, signedWith(notJson, salt_)},
        {"uncompressed body", guest, plain, signedWith(plain, salt_)},
        {"truncated body", guest, truncated, signedWith(truncated, salt_)},
        {"empty body", guest, "", signedWith("", salt_)},
    };
    // Refusals come as the client reads answers: HTTP 200, the error status and a message it
    // shows, which it does not resend as it would an HTTP error.
    for (const auto& c : cases) {
        const HttpReply reply = post(c.path, c.body, c.signature);
        EXPECT_EQ(reply.status, 200) << c.name << ": " << reply.body;
        const json answer = decoded(reply);
        ASSERT_TRUE(answer.is_object()) << c.name;
        EXPECT_EQ(status(answer), text("statusError")) << c.name;
        EXPECT_FALSE(answer.value(text("messageKey"), "").empty()) << c.name;
    }
    const json staleAnswer = decoded(post(guest, stale, signedWith(stale, salt_)));
    EXPECT_NE(staleAnswer.value(text("messageKey"), "").find("device clock is 5 minutes behind"),
              std::string::npos)
        << staleAnswer;
    const json futureAnswer = decoded(post(guest, future, signedWith(future, salt_)));
    EXPECT_NE(futureAnswer.value(text("messageKey"), "").find("device clock is 6 minutes ahead"),
              std::string::npos)
        << futureAnswer;
    // The same bytes with the right signature still pass: only the checks rejected them.
    const HttpReply accepted = post(guest, good, goodSignature);
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(status(decoded(accepted)), text("statusSuccess"));
    // Only the accepted request is journaled; the refusals are in the log.
    const json journal = server_.received(guest);
    ASSERT_EQ(journal.size(), 1u) << journal;
    EXPECT_EQ(journal.back()["outcome"], "accepted");
    EXPECT_EQ(journal.back()["params"]["device_id"], "device-1");
    EXPECT_NE(server_.log().find("the signature does not match"), std::string::npos);
}

TEST_F(PublisherServerTest, GuestLoginThenTokenLogin) {
    const std::string guest = path("guestLoginPath");
    const json first = call(guest, {{"device_id", "device-1"}});
    ASSERT_EQ(status(first), text("statusSuccess")) << first;
    const json& user = first[text("userKey")];
    EXPECT_EQ(user["is_new"], true);
    EXPECT_EQ(user["login_type"], 0);
    EXPECT_FALSE(user.value("password", "").empty()) << "a new guest learns its password once";

    const json again = call(guest, {{"device_id", "device-1"}});
    EXPECT_EQ(again[text("userKey")]["id"], user["id"]);
    EXPECT_EQ(again[text("userKey")]["is_new"], false);
    EXPECT_FALSE(again[text("userKey")].contains("password"));

    // The generated password works for an account login.
    const json byPassword = call(
        path("accountLoginPath"),
        {{text("accountNameKey"), user["name"]},
         {text("passwordKey"), sdk::Digest::md5HexOfText(user["password"].get<std::string>())}});
    EXPECT_EQ(status(byPassword), text("statusSuccess")) << byPassword;

    const std::string tokenLogin = path("tokenLoginPath");
    const json renewed = call(tokenLogin, json::object(), session(first));
    ASSERT_EQ(status(renewed), text("statusSuccess")) << renewed;
    EXPECT_EQ(renewed[text("userKey")]["id"], user["id"]);
    EXPECT_EQ(renewed[text("userKey")]["login_type"], 5);
    EXPECT_NE(renewed[text("userKey")]["token"], user["token"]);

    json forged = session(first);
    forged[text("tokenKey")] = "0000";
    EXPECT_EQ(status(call(tokenLogin, json::object(), forged)), text("jsActionLogout"));
    EXPECT_EQ(status(call(tokenLogin, json::object())), text("statusError"));

    server_.expireTokens();
    EXPECT_EQ(status(call(tokenLogin, json::object(), session(renewed))), text("jsActionLogout"));
}

TEST_F(PublisherServerTest, RegisterThenAccountLogin) {
    const std::string digest = sdk::Digest::md5HexOfText("Secret-1");
    const json registered = call(path("registerPath"), {{text("accountNameKey"), "player.one"},
                                                        {text("passwordKey"), digest}});
    ASSERT_EQ(status(registered), text("statusSuccess")) << registered;
    EXPECT_EQ(registered[text("userKey")]["is_new"], true);
    EXPECT_EQ(registered[text("userKey")]["login_type"], 1);

    struct Case {
        const char* name;
        std::string path;
        std::string account;
        std::string password;
        bool succeeds;
    };
    const std::vector<Case> cases{
        {"login with the digest", path("accountLoginPath"), "player.one", digest, true},
        {"login with another case of the password", path("accountLoginPath"), "player.one",
         sdk::Digest::md5HexOfText("secret-1"), false},
        {"login with the typed text", path("accountLoginPath"), "player.one", "Secret-1", false},
        {"login to an unknown account", path("accountLoginPath"), "nobody", digest, false},
        {"register the same name", path("registerPath"), "player.one", digest, false},
        {"register with the typed text", path("registerPath"), "player.two", "Secret-1", false},
        {"register with an upper-case digest", path("registerPath"), "player.two",
         "ABCDEF0123456789ABCDEF0123456789", false},
        {"register a name with a space", path("registerPath"), "player two", digest, false},
    };
    for (const auto& c : cases) {
        const json answer =
            call(c.path, {{text("accountNameKey"), c.account}, {text("passwordKey"), c.password}});
        EXPECT_EQ(status(answer), c.succeeds ? text("statusSuccess") : text("statusError"))
            << c.name << ": " << answer;
        if (c.succeeds) {
            EXPECT_EQ(answer[text("userKey")]["id"], registered[text("userKey")]["id"]) << c.name;
            EXPECT_EQ(answer[text("userKey")]["login_type"], 2) << c.name;
        } else {
            EXPECT_FALSE(answer.value(text("messageKey"), "").empty()) << c.name;
        }
    }

    // Changing the password needs the current one; afterwards only the new one logs in.
    const std::string fresh = sdk::Digest::md5HexOfText("Secret-2");
    const json wrongOld = call(path("changePasswordPath"),
                               {{text("oldPasswordKey"), fresh}, {text("newPasswordKey"), fresh}},
                               session(registered));
    EXPECT_EQ(status(wrongOld), text("statusError"));
    const json changed = call(path("changePasswordPath"),
                              {{text("oldPasswordKey"), digest}, {text("newPasswordKey"), fresh}},
                              session(registered));
    EXPECT_EQ(status(changed), text("statusSuccess")) << changed;
    auto login = [&](const std::string& password) {
        return status(call(path("accountLoginPath"), {{text("accountNameKey"), "player.one"},
                                                      {text("passwordKey"), password}}));
    };
    EXPECT_EQ(login(digest), text("statusError"));
    EXPECT_EQ(login(fresh), text("statusSuccess"));
}

TEST_F(PublisherServerTest, SmsCodesLogInBindAndResetByPhone) {
    const json phone{{text("phoneKey"), "13800000000"}, {text("areaCodeKey"), "+86"}};
    auto withCode = [&](json params, const std::string& code) {
        params.update(phone);
        params[text("smsCodeKey")] = code;
        return params;
    };
    auto sendCode = [&](const std::string& type) {
        json params = phone;
        params[text("smsTypeKey")] = type;
        const json answer = call(path("sendSmsCodePath"), params);
        EXPECT_EQ(status(answer), text("statusSuccess")) << answer;
        return server_.lastSmsCode("13800000000");
    };

    const std::string code = sendCode(text("smsCodeTypePhoneLogin"));
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(server_.log().find("SMS code " + code), std::string::npos);
    const std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_EQ(status(call(path("phoneLoginPath"), withCode({}, wrong))), text("statusError"));
    const json phoneUser = call(path("phoneLoginPath"), withCode({}, code));
    ASSERT_EQ(status(phoneUser), text("statusSuccess")) << phoneUser;
    EXPECT_EQ(phoneUser[text("userKey")]["login_type"], 3);
    EXPECT_EQ(status(call(path("phoneLoginPath"), withCode({}, code))), text("statusError"))
        << "a code unlocks one login";

    // A guest binds the same phone: the phone now has two accounts to choose from.
    const json guest = call(path("guestLoginPath"), {{"device_id", "device-1"}});
    const std::string bindCode = sendCode(text("smsCodeTypeBindPhone"));
    EXPECT_EQ(status(call(path("bindPhonePath"), withCode({}, bindCode), session(guest))),
              text("statusSuccess"));
    const std::string loginCode = sendCode(text("smsCodeTypePhoneLogin"));
    const json choice = call(path("phoneLoginPath"), withCode({}, loginCode));
    ASSERT_EQ(status(choice), text("statusSuccess")) << choice;
    const json names =
        json::array({phoneUser[text("userKey")]["name"], guest[text("userKey")]["name"]});
    EXPECT_EQ(choice[text("userKey")]["accounts"], names);
    EXPECT_FALSE(choice[text("userKey")].contains("token"));
    const json chosen =
        call(path("phoneLoginPath"),
             withCode({{text("accountNameKey"), guest[text("userKey")]["name"]}}, loginCode));
    EXPECT_EQ(chosen[text("userKey")]["id"], guest[text("userKey")]["id"]) << chosen;

    // A reset code sets a new password for the phone's account.
    const std::string resetCode = sendCode(text("smsCodeTypeResetPassword"));
    const std::string password = sdk::Digest::md5HexOfText("new one");
    const json reset =
        call(path("resetPasswordPath"), withCode({{text("newPasswordKey"), password}}, resetCode));
    ASSERT_EQ(status(reset), text("statusSuccess")) << reset;
    const json relogin =
        call(path("accountLoginPath"), {{text("accountNameKey"), reset[text("userKey")]["name"]},
                                        {text("passwordKey"), password}});
    EXPECT_EQ(status(relogin), text("statusSuccess")) << relogin;

    json badType = phone;
    badType[text("smsTypeKey")] = "lottery";
    EXPECT_EQ(status(call(path("sendSmsCodePath"), badType)), text("statusError"));
    json badPhone{{text("phoneKey"), "12ab"},
                  {text("areaCodeKey"), "+86"},
                  {text("smsTypeKey"), text("smsCodeTypePhoneLogin")}};
    EXPECT_EQ(status(call(path("sendSmsCodePath"), badPhone)), text("statusError"));
}

TEST_F(PublisherServerTest, QueuedFaultsHitTheNextRequestsOfTheirPathOnly) {
    const std::string guest = path("guestLoginPath");
    const json params{{"device_id", "device-1"}};
    auto send = [&](const std::string& endpoint) {
        const std::string bytes = body(params);
        return post(endpoint, bytes, sdk::Digest::md5HexWithSalt(bytesOf(bytes), salt_));
    };
    struct Case {
        json fault;
        std::function<void(const HttpReply&)> check;
    };
    const std::vector<Case> cases{
        {{{"kind", "status"}, {"status", 500}},
         [](const HttpReply& r) { EXPECT_EQ(r.status, 500); }},
        {{{"kind", "array"}},
         [](const HttpReply& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(decoded(r).is_array()) << r.body;
         }},
        {{{"kind", "drop"}},
         [](const HttpReply& r) {
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.transportError, CURLE_GOT_NOTHING) << r.errorText;
         }},
        {{{"kind", "empty"}},
         [](const HttpReply& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(r.body.empty());
         }},
        {{{"kind", "non_json"}},
         [](const HttpReply& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(decoded(r).is_discarded()) << "inflates, but is no JSON";
         }},
        {{{"kind", "non_json"}, {"raw", true}, {"text", "<html>"}},
         [](const HttpReply& r) { EXPECT_EQ(r.body, "<html>"); }},
        {{{"kind", "unknown_status"}, {"text", "maybe"}},
         [this](const HttpReply& r) { EXPECT_EQ(status(decoded(r)), "maybe"); }},
        {{{"kind", "token_expired"}},
         [this](const HttpReply& r) { EXPECT_EQ(status(decoded(r)), text("jsActionLogout")); }},
        {{{"kind", "redirect"}, {"text", "http://127.0.0.1:1/elsewhere"}},
         [this](const HttpReply& r) {
             EXPECT_EQ(status(decoded(r)), text("statusRedirect"));
             EXPECT_EQ(decoded(r)[text("urlKey")], "http://127.0.0.1:1/elsewhere");
         }},
        {{{"kind", "alert"}, {"text", "Maintenance at noon"}},
         [this](const HttpReply& r) {
             EXPECT_EQ(status(decoded(r)), text("statusSuccess"));
             EXPECT_EQ(decoded(r)[text("alertMessageKey")], "Maintenance at noon");
             EXPECT_TRUE(decoded(r).contains(text("userKey")));
         }},
        {{{"kind", "merge"}, {"body", {{"notice_url", "http://example.invalid/n"}}}},
         [](const HttpReply& r) {
             EXPECT_EQ(decoded(r)["notice_url"], "http://example.invalid/n");
         }},
        {{{"kind", "delay"}, {"ms", 200}},
         [this](const HttpReply& r) { EXPECT_EQ(status(decoded(r)), text("statusSuccess")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.dump());
        server_.queueFault(guest, c.fault, 2);
        // Another path is untouched while the fault waits.
        EXPECT_EQ(send(path("accountLoginPath")).status, 200);
        c.check(send(guest));
        c.check(send(guest));
        const HttpReply after = send(guest);
        EXPECT_EQ(after.status, 200);
        EXPECT_EQ(status(decoded(after)), text("statusSuccess"));
    }
    const json journal = server_.received(guest);
    EXPECT_EQ(journal[0]["outcome"], "fault status");
    EXPECT_EQ(journal[0]["params"]["device_id"], "device-1") << "faulted requests are journaled";

    for (const json& bad :
         {json{{"path", guest}, {"kind", "volcano"}},
          json{{"path", guest}, {"kind", "status"}, {"status", 200}}, json{{"kind", "drop"}},
          json{{"path", guest}, {"kind", "drop"}, {"count", 0}}}) {
        const HttpReply reply = LoopbackHttpClient::request(
            "POST", server_.baseUrl() + "/_control/faults", bad.dump(), server_.controlHeaders());
        EXPECT_EQ(reply.status, 400) << bad;
    }
    EXPECT_EQ(LoopbackHttpClient::request("POST", server_.baseUrl() + "/_control/faults", "{oops",
                                          server_.controlHeaders())
                  .status,
              400);
    EXPECT_TRUE(server_.control("GET", "faults").empty());
}

TEST_F(PublisherServerTest, StoreReceiptsPayTheirOwnOrderOnce) {
    const json buyer = call(path("guestLoginPath"), {{"device_id", "device-1"}});
    const json& id = buyer[text("userKey")]["id"];
    const std::string buyerId = id.is_string() ? id.get<std::string>() : id.dump();
    const json order{{"game_order_no", "G-1"},
                     {"product_id", "gems.100"},
                     {"price", "0.99"},
                     {"product_desc", "100 gems"},
                     {"server_id", "s1"}};
    auto create = [&](const json& who) {
        const json answer = call(path("createOrderPath"), order, session(who));
        EXPECT_EQ(status(answer), text("statusSuccess")) << answer;
        return answer[text("responseDataKey")]["order_no"].get<std::string>();
    };
    auto verify = [&](const json& who, const std::string& number,
                      const PublisherServerProcess::MintedReceipt& minted) {
        return call(path("verifyReceiptPath"),
                    {{"order_no", number},
                     {"receipt", minted.receipt},
                     {"product_id", "gems.100"},
                     {"transaction_id", minted.transactionId}},
                    session(who));
    };
    auto orderStatus = [&](const std::string& number) {
        return call(path("orderStatusPath"), {{text("idKey"), number}},
                    session(buyer))[text("responseDataKey")][text("orderStatusKey")];
    };
    auto deliveriesOf = [&](const std::string& transaction) {
        const json all = server_.deliveries();
        return all.contains(transaction) ? all[transaction]["count"].get<int>() : 0;
    };

    const std::string first = create(buyer);
    EXPECT_EQ(orderStatus(first), 0);
    const auto paid = server_.mintReceipt("gems.100", first, buyerId);
    EXPECT_EQ(status(verify(buyer, first, paid)), text("statusSuccess"));
    EXPECT_EQ(orderStatus(first), 1);
    EXPECT_EQ(status(verify(buyer, first, paid)), text("statusSuccess")) << "a resend is harmless";
    EXPECT_EQ(deliveriesOf(paid.transactionId), 1) << "and delivers nothing again";

    struct Refusal {
        std::string name;
        PublisherServerProcess::MintedReceipt minted;
    };
    const std::string second = create(buyer);
    auto tampered = paid;
    tampered.receipt = paid.receipt.substr(0, paid.receipt.size() - 4) + "AAAA";
    auto otherTransaction = paid;
    otherTransaction.transactionId = "T-not-in-it";
    const std::vector<Refusal> refusals = {
        {"a replay for another order", paid},
        {"a forged receipt", tampered},
        {"a transaction the receipt does not hold", otherTransaction},
        {"another product", server_.mintReceipt("gems.500", second, buyerId)},
        {"another user's purchase", server_.mintReceipt("gems.100", second, "999999")},
        {"a payment for another order", server_.mintReceipt("gems.100", first, buyerId)},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(status(verify(buyer, second, r.minted)), text("statusError")) << r.name;
        EXPECT_EQ(deliveriesOf(r.minted.transactionId),
                  r.minted.transactionId == paid.transactionId ? 1 : 0)
            << r.name;
    }
    EXPECT_EQ(orderStatus(second), -1);
    EXPECT_EQ(orderStatus(first), 1) << "refusals leave a paid order paid";

    const json stranger = call(path("guestLoginPath"), {{"device_id", "device-2"}});
    const auto strangers = server_.mintReceipt("gems.100", create(stranger), buyerId);
    EXPECT_EQ(status(verify(stranger, first, strangers)), text("statusError"))
        << "no one verifies another user's order";

    json incomplete = order;
    incomplete["product_desc"] = "   ";
    EXPECT_EQ(status(call(path("createOrderPath"), incomplete, session(buyer))),
              text("statusError"));
    EXPECT_EQ(status(call(path("orderStatusPath"), {{text("idKey"), first}}, session(stranger))),
              text("statusError"));
    EXPECT_EQ(status(call(path("createOrderPath"), order)), text("statusError"))
        << "orders need a session";
}

TEST_F(PublisherServerTest, TheWebPayPageOfAnOrderPaysItOnceWithItsKeyOnly) {
    const json store{{"name", "Store"}, {"type", text("payTypeAppStoreMarker")}};
    const json web{{"name", "Web"}, {"type", "pay_" + text("payTypeWebMarker")}};
    server_.control("POST", "order-answer", {{"channels", json::array({store, web})}});
    const json buyer = call(path("guestLoginPath"), {{"device_id", "device-1"}});
    auto create = [&](const std::string& description) {
        const json answer = call(path("createOrderPath"),
                                 {{"game_order_no", "G-1"},
                                  {"product_id", "gems.100"},
                                  {"price", "0.99"},
                                  {"product_desc", description},
                                  {"server_id", "s1"}},
                                 session(buyer));
        return answer[text("responseDataKey")];
    };
    const json order = create("100 <b>gems</b>");
    const std::string number = order["order_no"];
    const json& channels = order["channels"];
    ASSERT_EQ(channels.size(), 2u) << order;
    EXPECT_EQ(channels[0].value("pay_url", ""), "") << "a store channel names no page";
    const std::string page = channels[1].value("pay_url", "");
    const std::string prefix = server_.baseUrl() + "/web/pay.html?order=" + number + "&key=";
    ASSERT_EQ(page.rfind(prefix, 0), 0u) << page;
    const std::string key = page.substr(prefix.size());
    ASSERT_FALSE(key.empty());

    const HttpReply shown = LoopbackHttpClient::request("GET", page);
    EXPECT_EQ(shown.status, 200);
    EXPECT_NE(shown.body.find("Pay 0.99"), std::string::npos) << shown.body;
    EXPECT_NE(shown.body.find("100 &lt;b&gt;gems&lt;/b&gt;"), std::string::npos) << shown.body;
    EXPECT_EQ(shown.body.find("<b>gems"), std::string::npos) << "the game's text is escaped";

    auto pay = [&](const std::string& orderNumber, const std::string& payKey) {
        return LoopbackHttpClient::request("POST", server_.baseUrl() + "/web/pay.html",
                                           "order=" + orderNumber + "&key=" + payKey,
                                           {"Content-Type: application/x-www-form-urlencoded"});
    };
    auto orderStatus = [&](const std::string& orderNumber) {
        return call(path("orderStatusPath"), {{text("idKey"), orderNumber}},
                    session(buyer))[text("responseDataKey")][text("orderStatusKey")];
    };
    auto deliveries = [&](const std::string& orderNumber) {
        const json all = server_.deliveries();
        const std::string id = "web:" + orderNumber;
        return all.contains(id) ? all[id]["count"].get<int>() : 0;
    };
    const std::string other = create("500 gems")["order_no"];
    const std::string otherKey = create("1 gem")["channels"][1].value("pay_url", "");
    struct Refused {
        const char* name;
        std::string order;
        std::string key;
    };
    for (const Refused& r :
         {Refused{"no key", number, ""}, Refused{"a wrong key", number, "00ff"},
          Refused{"the key of another order", other, otherKey.substr(otherKey.find("key=") + 4)},
          Refused{"no such order", "PO-none", key}}) {
        EXPECT_EQ(pay(r.order, r.key).status, 404) << r.name;
    }
    EXPECT_EQ(orderStatus(number), 0);
    EXPECT_EQ(orderStatus(other), 0);

    const HttpReply paid = pay(number, key);
    EXPECT_EQ(paid.status, 200);
    EXPECT_NE(paid.body.find("is paid"), std::string::npos) << paid.body;
    EXPECT_EQ(orderStatus(number), 1);
    EXPECT_EQ(pay(number, key).status, 200) << "paying again shows the paid order";
    EXPECT_EQ(deliveries(number), 1) << "and delivers nothing again";
    EXPECT_EQ(deliveries(other), 0);
}

TEST_F(PublisherServerTest, StopsOnSigtermAndKeepsItsStateAndSalt) {
    const json guest = call(path("guestLoginPath"), {{"device_id", "device-1"}});
    const int exitStatus = server_.stop();
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << exitStatus;
    server_.start();
    const json again = call(path("guestLoginPath"), {{"device_id", "device-1"}});
    EXPECT_EQ(status(again), text("statusSuccess")) << "the issued salt survives a restart";
    EXPECT_EQ(again[text("userKey")]["id"], guest[text("userKey")]["id"]);

    server_.reset();
    const json afterReset = call(path("guestLoginPath"), {{"device_id", "device-1"}});
    EXPECT_NE(afterReset[text("userKey")]["id"], guest[text("userKey")]["id"]);
    EXPECT_EQ(server_.received(path("guestLoginPath")).size(), 1u);
}

}  // namespace
