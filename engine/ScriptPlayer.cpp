/*
 * Plays a script by posting one step at a time to the main loop. A step that is done at once posts
 * the next one; a wait, pause, tap or typed file may instead leave a timer or an awaited callback
 * name behind, and whichever fires first carries on or ends the script. Only one step is under way
 * at a time, so a single timer serves them all. All endings go through finish(), which hands the
 * status to the completion given to start().
 */
#include "engine/ScriptPlayer.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/CallbackLog.h"
#include "engine/GameClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/NativeView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace engine {
namespace {

// Where a tap on the name lands: the centre of the first shown view with that accessibility id
// or button title, or of a native view's element of that name (a page's link), top window first.
std::optional<platform::ui::Point> findShown(platform::ui::View& view, const std::string& name) {
    // A hidden view ends the search of its whole subtree, so its children are not found even if
    // they are not hidden themselves.
    if (view.isHidden()) {
        return std::nullopt;
    }
    const auto* button = dynamic_cast<const platform::ui::Button*>(&view);
    if (view.accessibilityId() == name || (button != nullptr && button->currentTitle() == name)) {
        return platform::ui::HeadlessDriver::centerOf(view);
    }
    if (const auto* native = dynamic_cast<const platform::ui::NativeView*>(&view)) {
        for (const auto& element : native->elements()) {
            // An element whose centre lies outside the view's bounds, such as a link scrolled out
            // of sight, cannot be tapped and does not count.
            if (element.name == name && view.bounds().contains(element.frame.center())) {
                const platform::ui::Point inWindow =
                    view.convertPointTo(element.frame.center(), nullptr);
                return view.window() ? view.window()->convertToScreen(inWindow) : inWindow;
            }
        }
    }
    for (const auto& child : view.subviews()) {
        if (auto found = findShown(*child, name)) {
            return found;
        }
    }
    return std::nullopt;
}

// Taps the shown view of that accessibility id or title at its centre, as a finger would.
bool tapView(const std::string& name) {
    platform::ui::Screen& screen = platform::ui::Screen::shared();
    // Pending layout is done first, because the point to touch is worked out from the views'
    // frames.
    screen.layoutIfNeeded();
    std::optional<platform::ui::Point> point;
    const auto& windows = screen.windows();
    for (auto it = windows.rbegin(); it != windows.rend() && !point; ++it) {
        point = findShown(**it, name);
    }
    if (!point) {
        return false;
    }
    screen.events().touchDown(*point);
    screen.events().touchUp(*point);
    return true;
}

// The file's first line, once the file is there and has one.
std::optional<std::string> firstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    // A missing file, an empty first line and a line of more than 1000 bytes all count as not
    // there yet, so the caller tries again until its timeout.
    if (!file || !std::getline(file, line) || line.empty() || line.size() > 1000) {
        return std::nullopt;
    }
    return line;
}

}  // namespace

ScriptPlayer::ScriptPlayer(GameScript script, GameClient& game, CallbackLog& callbacks,
                           Screenshotter screenshotter)
    : script_(std::move(script)),
      game_(game),
      screenshotter_(std::move(screenshotter)),
      callbacks_(callbacks) {
    // The log can outlive the player, so the listener holds a weak pointer to alive_ and does
    // nothing once the player is destroyed.
    callbacks_.addListener([this, alive = std::weak_ptr<bool>(alive_)](const CallbackRecord& r) {
        if (!alive.expired()) {
            callbackArrived(r.name);
        }
    });
}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::start(Completion completion) {
    completion_ = std::move(completion);
    running_ = true;
    nextStep_ = 0;
    // Records already in the log are left out of later waits: with 3 of them, counting starts at
    // index 3.
    firstRecord_ = callbacks_.records().size();
    taken_.clear();
    scheduleNextStep();
}

void ScriptPlayer::scheduleNextStep() {
    platform::MainLoop::shared().post([this, alive = std::weak_ptr<bool>(alive_)] {
        // The player may have been destroyed or have finished between the post and this turn;
        // alive is tested first because running_ is a member.
        if (alive.expired() || !running_) {
            return;
        }
        // An empty script also ends here, as finished, on its first turn.
        if (nextStep_ >= script_.steps().size()) {
            finish(finished);
            return;
        }
        // The index moves on before the step runs, so nextStep_ is the step's number counted from
        // 1 in the messages on stderr.
        runStep(script_.steps()[nextStep_++]);
    });
}

void ScriptPlayer::runStep(const ScriptStep& step) {
    switch (step.kind) {
        case ScriptStep::Kind::call:
            runCall(step);
            // The next step does not wait for the call's result; a script that needs it has to
            // follow with a wait step.
            scheduleNextStep();
            return;
        case ScriptStep::Kind::wait:
            beginWait(step);
            return;
        case ScriptStep::Kind::pause:
            waitTimer_ =
                platform::MainLoop::shared().schedule(step.timeout, [this] { scheduleNextStep(); });
            return;
        case ScriptStep::Kind::tap:
            retryUntilDone(
                step, [name = step.name] { return tapView(name); }, "view");
            return;
        case ScriptStep::Kind::type:
            platform::ui::Screen::shared().events().insertText(step.name);
            scheduleNextStep();
            return;
        case ScriptStep::Kind::typeFile:
            retryUntilDone(
                step,
                [name = step.name] {
                    const auto text = firstLine(name);
                    if (text) {
                        platform::ui::Screen::shared().events().insertText(*text);
                    }
                    return text.has_value();
                },
                "file");
            return;
        case ScriptStep::Kind::screenshot: {
            platform::Error error;
            if (!screenshotter_ || !screenshotter_(step.name, &error)) {
                std::fprintf(stderr, "engine: script step %zu: screenshot %s failed: %s\n",
                             nextStep_, step.name.c_str(),
                             screenshotter_ ? error.message.c_str() : "no screen to capture");
                finish(screenshotFailed);
                return;
            }
            scheduleNextStep();
            return;
        }
    }
}

void ScriptPlayer::runCall(const ScriptStep& step) {
    const nlohmann::json& a = step.arguments;
    // An absent key gives an empty string, but value() throws if the key holds something other
    // than a string.
    const auto text = [&](const char* key) { return a.value(key, std::string()); };
    const std::string& call = step.name;
    if (call == "init") {
        game_.init();
    } else if (call == "login") {
        game_.login(text("value"));
    } else if (call == "logout") {
        game_.logout(text("value"));
    } else if (call == "pay") {
        // "json" may be left out, but operator[] on a const object needs its key to exist. So
        // "amount" here, and "type" and "json" in the branches below that index them, must be
        // present before the script plays.
        game_.pay(a.value("json", nlohmann::json::object()), text("orderNumber"), text("productId"),
                  a["amount"].get<double>());
    } else if (call == "roleReport") {
        game_.roleReport(a["type"].get<int>(), a["json"]);
    } else if (call == "event") {
        game_.eventReport(text("eventName"), text("eventValue"));
    } else if (call == "reserved") {
        game_.reserved(a["json"]);
    } else if (call == "ignored") {
        game_.ignored(text("value"));
    } else if (call == "openURL") {
        game_.openURL(text("url"), a.value("options", nlohmann::json::object()));
    } else if (call == "hostBundleValue") {
        game_.hostBundleValue();
    }
}

void ScriptPlayer::beginWait(const ScriptStep& step) {
    // The callback may have arrived during an earlier step; it is then used up and no timer is
    // started.
    if (takeCallback(step.name)) {
        scheduleNextStep();
        return;
    }
    // A name in awaited_ is what lets callbackArrived() end this wait, so it is cleared on both
    // arrival and timeout.
    awaited_ = step.name;
    waitTimer_ = platform::MainLoop::shared().schedule(step.timeout, [this, step] {
        std::fprintf(stderr, "engine: script step %zu: no %s callback within %lld ms\n", nextStep_,
                     step.name.c_str(), static_cast<long long>(step.timeout.count()));
        awaited_.clear();
        finish(waitTimedOut);
    });
}

void ScriptPlayer::retryUntilDone(const ScriptStep& step, std::function<bool()> attempt,
                                  const char* what, platform::Duration waited) {
    // waited adds up the intervals, not the time the attempts take. With a timeout of 250 ms the
    // attempts come at 0, 100, 200 and 300, and the last one fails the step because 300 >= 250. A
    // timeout of 0 allows one attempt.
    if (attempt()) {
        scheduleNextStep();
        return;
    }
    if (waited >= step.timeout) {
        std::fprintf(stderr, "engine: script step %zu: no %s %s within %lld ms\n", nextStep_, what,
                     step.name.c_str(), static_cast<long long>(step.timeout.count()));
        finish(waitTimedOut);
        return;
    }
    waitTimer_ = platform::MainLoop::shared().schedule(
        retryInterval, [this, step, attempt = std::move(attempt), what, waited] {
            retryUntilDone(step, attempt, what, waited + retryInterval);
        });
}

bool ScriptPlayer::takeCallback(const std::string& name) {
    // A name seen for the first time starts at 0. With two login records since the start and one
    // taken, 2 > 1 succeeds and taken becomes 2; the next login wait finds 2 > 2 false and has to
    // wait for a third.
    std::size_t& taken = taken_[name];
    if (callbacks_.count(name, firstRecord_) > taken) {
        ++taken;
        return true;
    }
    return false;
}

void ScriptPlayer::callbackArrived(const std::string& name) {
    // takeCallback() comes last because it uses up a record, which may happen only for the awaited
    // name. It counts the log, so the new record must already be in it when listeners run.
    if (!running_ || awaited_.empty() || name != awaited_ || !takeCallback(name)) {
        return;
    }
    awaited_.clear();
    // Without this the timeout of the satisfied wait would still fire and end the script.
    waitTimer_.cancel();
    scheduleNextStep();
}

void ScriptPlayer::finish(Status status) {
    // Cleared before the completion runs, so a step already posted does nothing and isRunning()
    // answers false inside the completion.
    running_ = false;
    waitTimer_.cancel();
    if (auto completion = std::move(completion_)) {
        completion(status);
    }
}

}  // namespace engine
