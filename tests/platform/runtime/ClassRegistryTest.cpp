#include "platform/runtime/ClassRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using nlohmann::json;
using platform::ClassMethod;
using platform::ClassRegistry;

namespace {

// Registered before main runs, as a partner class registers itself.
const platform::ClassRegistrar selfRegistered{
    "ClassRegistryTestSelfRegistered",
    {{"version", [] { return "1.2"; }}, {"echo", [](const json& value) { return value; }}}};

ClassRegistry::Methods methodsOfEveryArity() {
    const auto joined = [](std::initializer_list<json> parts) {
        json all = json::array();
        for (const json& part : parts) {
            all.push_back(part);
        }
        return all;
    };
    return {
        {"none", [joined] { return joined({}); }},
        {"one", [joined](const json& a) { return joined({a}); }},
        {"two",
         [joined](const json& a, const json& b) {
             return joined({a, b});
         }},
        {"three",
         [joined](const json& a, const json& b, const json& c) {
             return joined({a, b, c});
         }},
        {"four",
         [joined](const json& a, const json& b, const json& c, const json& d) {
             return joined({a, b, c, d});
         }},
        {"five",
         [joined](const json& a, const json& b, const json& c, const json& d, const json& e) {
             return joined({a, b, c, d, e});
         }},
        {"six",
         [joined](json a, json b, json c, json d, json e, json f) {
             return joined({a, b, c, d, e, f});
         }},
    };
}

}  // namespace

TEST(ClassRegistry, PerformsMethodsOfZeroToSixArguments) {
    ClassRegistry registry;
    registry.registerClass("Joiner", methodsOfEveryArity());
    const std::vector<std::string> names{"none", "one", "two", "three", "four", "five", "six"};
    for (std::size_t arity = 0; arity < names.size(); ++arity) {
        SCOPED_TRACE(names[arity]);
        std::vector<json> arguments;
        for (std::size_t i = 0; i < arity; ++i) {
            arguments.push_back(i == 1 ? json(nullptr) : json(i));
        }
        const auto method = registry.method("Joiner", names[arity]);
        ASSERT_TRUE(method);
        EXPECT_EQ(method->arity(), arity);
        EXPECT_EQ(registry.perform("Joiner", names[arity], arguments), json(arguments));
    }
}

TEST(ClassRegistry, MissingNamesAndWrongCountsAnswerNull) {
    ClassRegistry registry;
    registry.registerClass("Joiner", methodsOfEveryArity());
    registry.registerClass("Empty");
    struct Case {
        const char* className;
        const char* methodName;
        std::vector<json> arguments;
    };
    const std::vector<Case> cases{
        {"Missing", "two", {1, 2}}, {"Empty", "two", {1, 2}},     {"Joiner", "seven", {}},
        {"Joiner", "two", {1}},     {"Joiner", "two", {1, 2, 3}}, {"Joiner", "none", {nullptr}},
        {"joiner", "two", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.methodName);
        EXPECT_EQ(registry.perform(c.className, c.methodName, c.arguments), json(nullptr));
    }
    EXPECT_TRUE(registry.hasClass("Empty"));
    EXPECT_FALSE(registry.hasClass("Missing"));
    EXPECT_FALSE(registry.method("Joiner", "seven"));
    EXPECT_FALSE(registry.method("Missing", "two"));

    registry.unregisterClass("Joiner");
    EXPECT_FALSE(registry.hasClass("Joiner"));
    EXPECT_EQ(registry.perform("Joiner", "none", {}), json(nullptr));
}

TEST(ClassRegistry, ResultsAreBoxedAndNothingIsNull) {
    ClassRegistry registry;
    int calls = 0;
    registry.registerClass("Boxes", {
                                        {"flag", [] { return true; }},
                                        {"count", [](const json& n) { return n.get<int>() + 1; }},
                                        {"text", [] { return std::string("t"); }},
                                        {"nothing", [&calls](const json&) { ++calls; }},
                                    });
    EXPECT_EQ(registry.perform("Boxes", "flag", {}), json(true));
    EXPECT_TRUE(registry.perform("Boxes", "flag", {}).is_boolean());
    EXPECT_EQ(registry.perform("Boxes", "count", {41}), json(42));
    EXPECT_EQ(registry.perform("Boxes", "text", {}), json("t"));
    EXPECT_EQ(registry.perform("Boxes", "nothing", {"x"}), json(nullptr));
    EXPECT_EQ(calls, 1);
}

TEST(ClassRegistry, ReregisteringReplacesAMethodAndKeepsTheOthers) {
    ClassRegistry registry;
    registry.registerClass("Service", {{"a", [] { return 1; }}, {"b", [] { return 2; }}});
    registry.registerMethod("Service", "a", [](const json& x) { return x; });
    EXPECT_EQ(registry.perform("Service", "a", {}), json(nullptr));
    EXPECT_EQ(registry.perform("Service", "a", {"new"}), json("new"));
    EXPECT_EQ(registry.perform("Service", "b", {}), json(2));
}

TEST(ClassRegistry, ExplicitArityChecksItsBounds) {
    EXPECT_THROW(ClassMethod(7, [](std::span<const json>) { return json(); }),
                 std::invalid_argument);
    EXPECT_THROW(ClassMethod(1, ClassMethod::Body()), std::invalid_argument);
    const ClassMethod sum(
        2, [](std::span<const json> a) { return a[0].get<int>() + a[1].get<int>(); });
    ClassRegistry registry;
    registry.registerMethod("Math", "sum", sum);
    EXPECT_EQ(registry.perform("Math", "sum", {2, 3}), json(5));
    EXPECT_EQ(registry.perform("Math", "sum", {2}), json(nullptr));
}

TEST(ClassRegistry, ClassesRegisterThemselvesAtStart) {
    auto& shared = ClassRegistry::shared();
    EXPECT_TRUE(shared.hasClass("ClassRegistryTestSelfRegistered"));
    EXPECT_EQ(shared.perform("ClassRegistryTestSelfRegistered", "version", {}), json("1.2"));
    EXPECT_EQ(shared.perform("ClassRegistryTestSelfRegistered", "echo", {{{"k", 1}}}),
              json({{"k", 1}}));
}

TEST(ClassRegistry, MethodsMayUseTheRegistryWhileOthersRegister) {
    // Appended rather than "Class" + number: GCC 12 warns (-Wrestrict) on prepending a literal.
    const auto numbered = [](std::string name, int number) {
        name += std::to_string(number);
        return name;
    };
    ClassRegistry registry;
    registry.registerClass("Outer", {{"callInner", [&registry](const json& x) {
                                          return registry.perform("Inner", "twice", {x});
                                      }}});
    registry.registerClass("Inner", {{"twice", [](const json& x) { return x.get<int>() * 2; }}});

    std::atomic<bool> wrong{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&registry, &wrong, &numbered, t] {
            for (int i = 0; i < 500; ++i) {
                registry.registerMethod(numbered("Class", t), numbered("m", i), [i] { return i; });
                if (registry.perform("Outer", "callInner", {i}) != json(2 * i)) {
                    wrong = true;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(wrong);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(registry.perform(numbered("Class", t), "m499", {}), json(499));
    }
}
