#pragma once

namespace sdk {

// Registers the account screens with the screen router under their screen types, so that the
// core opens them by type.
class AccountScreens {
  public:
    AccountScreens() = delete;

    static void registerWithRouter();
    // Asks for the photo library in a two-button alert: the first refuses, the second allows.
    static void installPhotoLibraryPrompt();
};

}  // namespace sdk
