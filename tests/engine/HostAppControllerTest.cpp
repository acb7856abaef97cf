#include "engine/velmora/HostAppController.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "engine/velmora/HostAppControllerSubclass.h"

namespace {

using velmora::HostAppController;

class FirstController : public HostAppController {};
class SecondController : public HostAppController {};

// The dynamic type of the controller a pointer holds.
const std::type_info& typeOf(const std::shared_ptr<HostAppController>& controller) {
    const HostAppController& object = *controller;
    return typeid(object);
}

// Registration is once per process, so the whole story is one test.
TEST(HostAppControllerTest, TheRegisteredSubclassIsCreatedAndStaysTheOnlyOne) {
    auto unregistered = HostAppController::createRegistered();
    ASSERT_NE(unregistered, nullptr);
    EXPECT_EQ(typeOf(unregistered), typeid(HostAppController));
    EXPECT_EQ(HostAppController::registeredSubclassName(), "");
    EXPECT_FALSE(HostAppController::registerSubclass("", [] { return nullptr; }));
    EXPECT_FALSE(HostAppController::registerSubclass("Nameless", nullptr));

    const velmora::HostAppControllerSubclass<FirstController> first{"FirstController"};
    EXPECT_EQ(HostAppController::registeredSubclassName(), "FirstController");
    auto created = HostAppController::createRegistered();
    EXPECT_EQ(typeOf(created), typeid(FirstController));
    // The instance lives in a shared pointer, so it can hand out weak references to itself.
    EXPECT_EQ(created->weak_from_this().lock(), created);

    EXPECT_FALSE(HostAppController::registerSubclass(
        "SecondController", [] { return std::make_shared<SecondController>(); }));
    auto stillFirst = HostAppController::createRegistered();
    EXPECT_EQ(typeOf(stillFirst), typeid(FirstController));

    // A factory that makes nothing falls back to the base class rather than to no controller.
    EXPECT_TRUE(HostAppController::registerSubclass("FirstController", [] { return nullptr; }));
    auto fallback = HostAppController::createRegistered();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(typeOf(fallback), typeid(HostAppController));
}

TEST(HostAppControllerTest, TheBaseClassAnswersNothing) {
    HostAppController controller;
    EXPECT_TRUE(controller.didFinishLaunchingWithOptions(nlohmann::json::object()));
    EXPECT_FALSE(controller.openURL("skyharbor://x", {}));
    EXPECT_EQ(controller.supportedInterfaceOrientationsForWindow(nullptr),
              velmora::interfaceOrientationMaskAll);
    EXPECT_TRUE(controller.hostBundleValue().is_null());
}

}  // namespace
