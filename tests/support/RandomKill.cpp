#include "tests/support/RandomKill.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "platform/runtime/SecureRandom.h"

namespace testsupport {

unsigned randomBelow(unsigned bound) {
    const auto bytes = platform::secureRandomBytes(2);
    return bytes ? ((*bytes)[0] << 8 | (*bytes)[1]) % bound : bound / 2;
}

void killAtRandomMoment(const std::function<void(int progress)>& work, unsigned& roundsDone) {
    using Clock = std::chrono::steady_clock;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        work(pipeFds[1]);
        ::_exit(1);
    }
    ::close(pipeFds[1]);

    roundsDone = 0;
    const unsigned wanted = 2 + randomBelow(8);
    Clock::time_point previous = Clock::now();
    Clock::duration roundLength{};
    for (unsigned done = 0; done < wanted; ++done) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        char byte;
        if (::poll(&ready, 1, 30000) != 1 || ::read(pipeFds[0], &byte, 1) != 1) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(pipeFds[0]);
            FAIL() << "the child stopped making progress";
        }
        roundLength = Clock::now() - previous;
        previous = Clock::now();
        ++roundsDone;
    }
    const Clock::time_point killAt = previous + roundLength * randomBelow(1000) / 1000;
    while (Clock::now() < killAt) {
        // spin: the point is an unpredictable instant, not a wait for anything
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

}  // namespace testsupport
