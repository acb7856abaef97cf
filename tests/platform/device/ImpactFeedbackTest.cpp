#include "platform/device/ImpactFeedback.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

class ImpactFeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.useTestClock();
        HapticEngine::shared().clear();
    }
    void TearDown() override { loop.useRealClock(); }

    MainLoop& loop = MainLoop::shared();
};

TEST_F(ImpactFeedbackTest, AnImpulseIsPreparedOnlyByARecentPrepare) {
    struct Case {
        const char* name;
        bool prepare;
        Duration waited;
        bool prepared;
    };
    const std::vector<Case> cases{
        {"never prepared", false, 0ms, false},
        {"prepared just before", true, 0ms, true},
        {"prepared at the limit", true, HapticEngine::kPreparedFor, true},
        {"prepared too long ago", true, HapticEngine::kPreparedFor + 1ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HapticEngine::shared().clear();
        ImpactFeedbackGenerator generator(ImpactStyle::heavy);
        if (c.prepare) {
            generator.prepare();
        }
        loop.advance(c.waited);
        generator.impactOccurred();
        ASSERT_EQ(HapticEngine::shared().impulses().size(), 1u);
        EXPECT_EQ(HapticEngine::shared().impulses().back().style, ImpactStyle::heavy);
        EXPECT_EQ(HapticEngine::shared().impulses().back().prepared, c.prepared);
    }
}

TEST_F(ImpactFeedbackTest, APrepareServesOneImpulseAndTheRecordStaysBounded) {
    ImpactFeedbackGenerator generator(ImpactStyle::medium);
    generator.prepare();
    generator.impactOccurred();
    generator.impactOccurred();
    const auto& impulses = HapticEngine::shared().impulses();
    ASSERT_EQ(impulses.size(), 2u);
    EXPECT_TRUE(impulses[0].prepared);
    EXPECT_FALSE(impulses[1].prepared);

    for (std::size_t i = 0; i < HapticEngine::kKeptImpulses + 10; ++i) {
        ImpactFeedbackGenerator(ImpactStyle::light).impactOccurred();
    }
    EXPECT_EQ(impulses.size(), HapticEngine::kKeptImpulses);
    EXPECT_EQ(impulses.front().style, ImpactStyle::light);
}

}  // namespace
}  // namespace platform
