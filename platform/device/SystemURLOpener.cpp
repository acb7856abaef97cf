/*
 * Looks up a handler program, starts it through GLib without waiting, and reports through finish
 * how it ended. If there is no handler or the start fails, the outcome is posted at once;
 * otherwise a child watch posts it after the program exits. A heap-allocated Launch carries the
 * completion from the call to the watch, since openChecked has returned by then. The watch fires
 * only while GLib's default main context is being run.
 */
#include "platform/device/SystemURLOpener.h"

#include <glib.h>

#include <iostream>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Owned by the child watch from its registration until its callback ends; the program name is kept
// for the error text.
struct Launch {
    URLOpener::Completion completion;
    std::string program;
};

Error openerError(URLOpener::ErrorCode code, const std::string& program, const char* problem) {
    std::string message = program;
    message += ": ";
    message += problem;
    return Error{URLOpener::errorDomain, static_cast<long>(code), std::move(message)};
}

// The program and the arguments that come before the URL; empty when there is none.
std::vector<std::string> handlerCommand() {
    // The order is the preference: gio is looked up only when xdg-open is not found. It needs the
    // verb "open" before the URL, while xdg-open takes the URL directly.
    for (const auto& [name, verb] : {std::pair{"xdg-open", ""}, std::pair{"gio", "open"}}) {
        if (gchar* found = g_find_program_in_path(name)) {
            std::vector<std::string> command{found};
            g_free(found);
            if (*verb != '\0') {
                command.emplace_back(verb);
            }
            return command;
        }
    }
    return {};
}

}  // namespace

void SystemURLOpener::openChecked(const std::string& url, Completion completion) {
    std::vector<std::string> command = handlerCommand();
    if (command.empty()) {
        std::cerr
            << "SystemURLOpener: neither xdg-open nor gio is on PATH; the URL is not opened\n";
        finish(std::move(completion),
               openerError(ErrorCode::noHandler, "xdg-open", "not found on PATH (nor gio)"));
        return;
    }
    command.push_back(url);
    std::vector<gchar*> argv;
    // The pointers refer to the strings inside command, so command must not grow or change from
    // here until the spawn.
    for (auto& argument : command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    GPid pid = 0;
    GError* spawnError = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the child itself and the watch could not
    // learn its exit status.
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL);
    if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, &spawnError)) {
        auto error = openerError(ErrorCode::handlerFailed, command.front(), spawnError->message);
        g_error_free(spawnError);
        std::cerr << "SystemURLOpener: " << error.message << "\n";
        finish(std::move(completion), std::move(error));
        return;
    }
    // The watch reaps the child on the main loop and reports how it ended.
    auto* launch = new Launch{std::move(completion), command.front()};
    g_child_watch_add(
        pid,
        [](GPid child, gint waitStatus, gpointer data) {
            // Takes the Launch back into a smart pointer, so it is freed when the callback ends,
            // whatever the outcome.
            std::unique_ptr<Launch> ended(static_cast<Launch*>(data));
            std::optional<Error> error;
            GError* statusError = nullptr;
            // False for a non-zero exit status and also for a child ended by a signal; statusError
            // then says which.
            if (!g_spawn_check_wait_status(waitStatus, &statusError)) {
                error = openerError(ErrorCode::handlerFailed, ended->program, statusError->message);
                g_error_free(statusError);
                std::cerr << "SystemURLOpener: " << error->message << "\n";
            }
            g_spawn_close_pid(child);
            finish(std::move(ended->completion), std::move(error));
        },
        launch);
}

}  // namespace platform
