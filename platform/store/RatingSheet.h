#pragma once

#include <string>

namespace platform::store {

class Store;

// Shows the on-screen rating sheet for the store's review prompt: "Enjoying <app name>?", five
// stars (accessibility ids "store.review.star1" to "store.review.star5"; a tap rates and
// closes) and "Not Now" ("store.review.notNow").
void installRatingSheet(Store& store, const std::string& appName);

// The display name of the main bundle, else its name, else "this app".
std::string mainBundleAppName();

}  // namespace platform::store
