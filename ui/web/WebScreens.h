#pragma once

namespace sdk {

// Registers the web screens with the screen router: the full-screen page (type 3), the
// panel's page (type 6), the customer-service page and the agreement documents.
class WebScreens {
  public:
    WebScreens() = delete;

    static void registerScreens();
};

}  // namespace sdk
