#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct HttpReply {
    long status = 0;  // 0 when no HTTP answer arrived
    std::string body;
    int transportError = 0;  // the CURLcode; 0 when an answer arrived
    std::string errorText;
};

// A blocking HTTP client on libcurl for tests that talk to local servers.
class LoopbackHttpClient {
  public:
    static HttpReply request(const std::string& method, const std::string& url,
                             const std::string& body = {},
                             const std::vector<std::string>& headers = {});
};

}  // namespace testsupport
