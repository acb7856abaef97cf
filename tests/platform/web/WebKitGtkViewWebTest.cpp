#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <map>
#include <optional>

#include "platform/runtime/MainLoop.h"
#include "platform/web/WebViewError.h"
#include "platform/web/webkit/WebKitGtkView.h"

using platform::FdWatch;
using platform::LoadFailure;
using platform::LoadRequest;
using platform::MainLoop;
using platform::NavigationAction;
using platform::NavigationDecision;
using platform::ScriptDialog;
using platform::ScriptDialogReply;
using platform::ScriptDialogType;
using platform::ScriptResult;
using platform::WebKitGtkView;
using platform::WebView;
using platform::WebViewError;

namespace {

// A loopback HTTP listener on the main loop: it keeps each request's head and answers
// with a fixed page, or with nothing at all when told to stay silent.
class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(std::string page) : page_(std::move(page)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 8), 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        watch_ =
            MainLoop::shared().watch(listener_, FdWatch::Readable, [this](unsigned) { accept(); });
    }

    ~LoopbackHttpServer() {
        clients_.clear();
        for (int fd : fds_) {
            close(fd);
        }
        watch_.cancel();
        close(listener_);
    }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void staySilent() { silent_ = true; }
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    void accept() {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) {
            return;
        }
        fds_.push_back(client);
        clients_[client] = MainLoop::shared().watch(client, FdWatch::Readable,
                                                    [this, client](unsigned) { read(client); });
    }

    void read(int client) {
        char buffer[4096];
        const ssize_t count = ::read(client, buffer, sizeof buffer);
        if (count <= 0) {
            clients_.erase(client);
            return;
        }
        std::string& head = pending_[client];
        head.append(buffer, static_cast<size_t>(count));
        if (head.find("\r\n\r\n") == std::string::npos) {
            return;
        }
        requests_.push_back(head);
        clients_.erase(client);
        if (!silent_) {
            const std::string response =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                "Content-Length: " +
                std::to_string(page_.size()) + "\r\nConnection: close\r\n\r\n" + page_;
            EXPECT_EQ(::write(client, response.data(), response.size()),
                      static_cast<ssize_t>(response.size()));
            shutdown(client, SHUT_WR);
        }
    }

    std::string page_;
    int listener_ = -1;
    int port_ = 0;
    bool silent_ = false;
    FdWatch watch_;
    std::map<int, FdWatch> clients_;
    std::map<int, std::string> pending_;
    std::vector<int> fds_;
    std::vector<std::string> requests_;
};

// Records what the engine tells its delegate.
class WebKitGtkViewWebTest : public ::testing::Test, public platform::WebViewDelegate {
  protected:
    void SetUp() override {
        view_ = std::make_unique<WebKitGtkView>(settings_);
        view_->setDelegate(this);
        view_->setFrame({0, 0, 320, 240});
    }

    void TearDown() override {
        MainLoop::shared().useRealClock();
        view_.reset();
    }

    NavigationDecision decideNavigation(WebView&, const NavigationAction& action) override {
        navigations_.push_back(action.url);
        return action.url.rfind("sdk", 0) == 0 ? NavigationDecision::cancel
                                               : NavigationDecision::allow;
    }
    void didRequestNewWindow(WebView&, const NavigationAction& action) override {
        newWindows_.push_back(action.url);
    }
    void didFinishLoading(WebView&) override { ++finished_; }
    void didFailLoading(WebView&, const LoadFailure& failure) override {
        failures_.push_back(failure);
    }
    void runScriptDialog(WebView&, const ScriptDialog& dialog, ScriptDialogReply reply) override {
        dialogs_.push_back(dialog);
        if (dialog.type == ScriptDialogType::alert) {
            pendingAlert_.emplace(std::move(reply));  // answered later, as a panel would
        } else if (dialog.type == ScriptDialogType::confirm) {
            reply.accept();
        } else if (dialog.message == "name?") {
            reply.accept("Zoe");
        }
    }
    void didChangeTitle(WebView&, const std::string& title) override { titles_.push_back(title); }

    bool loadHtml(const std::string& html) {
        const int before = finished_;
        view_->loadHtml(html, "http://127.0.0.1/");
        return MainLoop::shared().runUntil([&] { return finished_ > before; });
    }

    ScriptResult evaluate(const std::string& script) {
        std::optional<ScriptResult> result;
        view_->evaluateJavaScript(script, [&](const ScriptResult& r) { result = r; });
        EXPECT_TRUE(MainLoop::shared().runUntil([&] { return result.has_value(); })) << script;
        return result.value_or(ScriptResult{});
    }

    ScriptResult call(const std::string& name, const nlohmann::json& arguments) {
        std::optional<ScriptResult> result;
        view_->callFunction(name, arguments, [&](const ScriptResult& r) { result = r; });
        EXPECT_TRUE(MainLoop::shared().runUntil([&] { return result.has_value(); })) << name;
        return result.value_or(ScriptResult{});
    }

    platform::WebViewSettings settings_;
    std::unique_ptr<WebView> view_;
    std::vector<std::string> navigations_;
    std::vector<std::string> newWindows_;
    int finished_ = 0;
    std::vector<LoadFailure> failures_;
    std::vector<ScriptDialog> dialogs_;
    std::optional<ScriptDialogReply> pendingAlert_;
    std::vector<std::string> titles_;
};

TEST_F(WebKitGtkViewWebTest, PagePostsJsonToNamedHandler) {
    std::vector<platform::ScriptMessage> messages;
    view_->addScriptMessageHandler(
        "bridge", [&](const platform::ScriptMessage& m) { messages.push_back(m); });
    view_->addScriptMessageHandler("other", [&](const platform::ScriptMessage&) {
        ADD_FAILURE() << "delivered to the wrong handler";
    });
    ASSERT_TRUE(loadHtml(R"(<script>
        window.webkit.messageHandlers.bridge.postMessage(
            {action: "pay", items: [1, "two", null], nested: {ok: true, text: "\u4e2d\u6587"}});
        window.webkit.messageHandlers.bridge.postMessage("plain");
    </script>)"));
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[0].name, "bridge");
    EXPECT_EQ(messages[0].body,
              nlohmann::json::parse(R"({"action": "pay", "items": [1, "two", null],
                                   "nested": {"ok": true, "text": "\u4e2d\u6587"}})"));
    EXPECT_EQ(messages[1].body, "plain");

    // A removed handler is gone from the page too.
    view_->removeScriptMessageHandler("bridge");
    EXPECT_EQ(evaluate("typeof window.webkit.messageHandlers.bridge").value, "undefined");
}

TEST_F(WebKitGtkViewWebTest, CallsPageFunctionWithJsonArguments) {
    ASSERT_TRUE(loadHtml(R"(<script>
        window.hacked = false;
        window.bridge = {
            combine(user, count, text) { return {id: user.id * count, text: text}; },
            later(value) { return new Promise(resolve => setTimeout(() => resolve(value + 1), 10)); },
            fail() { throw new Error("no such order"); }
        };
    </script>)"));

    const std::string hostile = "\"); window.hacked = true; (\"\u2028</script>";
    const ScriptResult combined =
        call("bridge.combine", nlohmann::json::array({{{"id", 21}}, 2, hostile}));
    ASSERT_TRUE(combined.ok()) << combined.error->message;
    EXPECT_EQ(combined.value, (nlohmann::json{{"id", 42}, {"text", hostile}}));
    EXPECT_EQ(evaluate("window.hacked").value, false);

    EXPECT_EQ(call("bridge.later", nlohmann::json::array({41})).value, 42);

    const ScriptResult failed = call("bridge.fail", nlohmann::json::array());
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error->message.find("no such order"), std::string::npos);

    const ScriptResult refused = call("bridge.combine(1);window.hacked=true;x", {});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->domain, WebViewError::domain);
    EXPECT_EQ(refused.error->code, WebViewError::invalidFunctionName);
    EXPECT_EQ(evaluate("window.hacked").value, false);
}

TEST_F(WebKitGtkViewWebTest, EvaluatesScriptsToJsonOrError) {
    ASSERT_TRUE(loadHtml("<title>Start</title>"));
    EXPECT_EQ(evaluate("({a: [1, 2], b: 'x'})").value, (nlohmann::json{{"a", {1, 2}}, {"b", "x"}}));
    EXPECT_TRUE(evaluate("undefined").value.is_null());
    EXPECT_EQ(evaluate("document.title").value, "Start");
    const ScriptResult thrown = evaluate("throw new TypeError('bad input')");
    ASSERT_FALSE(thrown.ok());
    EXPECT_NE(thrown.error->message.find("bad input"), std::string::npos);
    // The page picks the value: one nested past the bound is refused, not parsed.
    const ScriptResult deep = evaluate("let v = 0; for (let i = 0; i < 5000; ++i) { v = [v]; } v");
    ASSERT_FALSE(deep.ok());
    EXPECT_TRUE(deep.value.is_null());
    EXPECT_NE(deep.error->message.find("nests deeper than 256 levels"), std::string::npos)
        << deep.error->message;
    EXPECT_EQ(view_->title(), "Start");
    EXPECT_NE(std::find(titles_.begin(), titles_.end(), "Start"), titles_.end());
}

TEST_F(WebKitGtkViewWebTest, CancelledNavigationLeavesPageInPlace) {
    ASSERT_TRUE(loadHtml("<title>Home</title>"));
    const std::string url = view_->url();
    evaluate("location.href = 'sdkaction://close?from=page'");
    ASSERT_TRUE(MainLoop::shared().runUntil([&] {
        return !navigations_.empty() && navigations_.back() == "sdkaction://close?from=page";
    }));
    // Another script round trip: a navigation that went ahead would have replaced the page.
    EXPECT_EQ(evaluate("document.title").value, "Home");
    EXPECT_EQ(view_->url(), url);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(WebKitGtkViewWebTest, HttpLoadSendsCustomHeaders) {
    LoopbackHttpServer server("<title>Served</title>");
    LoadRequest request;
    request.url = server.url("/page?x=1");
    request.headers = {{"X-Session-Token", "tok-123"}};
    request.ignoreCache = true;
    view_->load(request);
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return finished_ == 1; }));
    ASSERT_FALSE(server.requests().empty());
    const std::string& head = server.requests().front();
    EXPECT_EQ(head.rfind("GET /page?x=1 HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nX-Session-Token: tok-123\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << head;
    EXPECT_TRUE(MainLoop::shared().runUntil([&] { return view_->title() == "Served"; }));
    EXPECT_DOUBLE_EQ(view_->estimatedProgress(), 1.0);
}

TEST_F(WebKitGtkViewWebTest, HeaderThatWouldForgeAnotherIsRefused) {
    LoopbackHttpServer server("<title>Served</title>");
    LoadRequest request;
    request.url = server.url();
    request.headers = {{"X-Session-Token", "tok\r\nX-Admin: 1"}};
    view_->load(request);
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return !failures_.empty(); }));
    EXPECT_EQ(failures_[0].error.code, WebViewError::invalidRequest);
    EXPECT_TRUE(failures_[0].provisional);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebKitGtkViewWebTest, SilentServerTimesOutOnTestClock) {
    LoopbackHttpServer server("");
    server.staySilent();
    MainLoop::shared().useTestClock();
    LoadRequest request;
    request.url = server.url();
    request.timeout = std::chrono::seconds(15);
    view_->load(request);
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return !server.requests().empty(); }));
    MainLoop::shared().advance(std::chrono::seconds(14));
    EXPECT_TRUE(failures_.empty());
    MainLoop::shared().advance(std::chrono::seconds(1));
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return !failures_.empty(); }));
    EXPECT_EQ(failures_[0].error.domain, WebViewError::domain);
    EXPECT_EQ(failures_[0].error.code, WebViewError::timedOut);
    EXPECT_TRUE(failures_[0].provisional);
    EXPECT_EQ(finished_, 0);
}

TEST_F(WebKitGtkViewWebTest, UnreachableServerFailsProvisionally) {
    int port = 0;
    {
        LoopbackHttpServer closed("");
        port = std::stoi(closed.url().substr(std::string("http://127.0.0.1:").size()));
    }
    LoadRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    view_->load(request);
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return !failures_.empty(); }));
    EXPECT_TRUE(failures_[0].provisional);
    EXPECT_FALSE(failures_[0].error.domain.empty());
    // The failure is not followed by a "finished".
    evaluate("1");
    EXPECT_EQ(finished_, 0);
}

TEST_F(WebKitGtkViewWebTest, DialogsGoToDelegateAndWaitForReply) {
    std::vector<nlohmann::json> messages;
    view_->addScriptMessageHandler(
        "bridge", [&](const platform::ScriptMessage& m) { messages.push_back(m.body); });
    ASSERT_TRUE(loadHtml(R"(<script>
        setTimeout(() => {
            const sure = confirm("sure?");
            const name = prompt("name?", "guest");
            const other = prompt("other?", "x");
            alert("done");
            window.webkit.messageHandlers.bridge.postMessage({sure, name, other});
        }, 0);
    </script>)"));
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return pendingAlert_.has_value(); }));
    ASSERT_EQ(dialogs_.size(), 4u);
    EXPECT_EQ(dialogs_[0].type, ScriptDialogType::confirm);
    EXPECT_EQ(dialogs_[1].type, ScriptDialogType::prompt);
    EXPECT_EQ(dialogs_[1].defaultText, "guest");
    EXPECT_EQ(dialogs_[3].type, ScriptDialogType::alert);
    EXPECT_EQ(dialogs_[3].message, "done");
    // The page is still waiting on the alert.
    EXPECT_FALSE(MainLoop::shared().runUntil([&] { return !messages.empty(); },
                                             std::chrono::milliseconds(200)));
    pendingAlert_->accept();
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages[0], (nlohmann::json{{"sure", true}, {"name", "Zoe"}, {"other", nullptr}}));
}

TEST_F(WebKitGtkViewWebTest, UserScriptRunsAtDocumentEnd) {
    view_->addUserScript(
        {"document.body.dataset.seen = document.getElementById('last') ? 'yes' : 'no';"});
    ASSERT_TRUE(loadHtml("<body><p id='last'>end</p></body>"));
    EXPECT_EQ(evaluate("document.body.dataset.seen").value, "yes");
    view_->removeAllUserScripts();
    ASSERT_TRUE(loadHtml("<body><p id='last'>end</p></body>"));
    EXPECT_TRUE(evaluate("document.body.dataset.seen").value.is_null());
}

TEST_F(WebKitGtkViewWebTest, SnapshotIsPngOfPage) {
    ASSERT_TRUE(loadHtml("<body style='margin:0;background:rgb(255,0,0)'></body>"));
    std::optional<std::vector<std::uint8_t>> png;
    view_->snapshot([&](std::vector<std::uint8_t> bytes, std::optional<platform::Error> error) {
        EXPECT_FALSE(error) << error->message;
        png = std::move(bytes);
    });
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return png.has_value(); }));
    struct Reader {
        const std::vector<std::uint8_t>& bytes;
        size_t at = 0;
    } reader{*png};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->at + length > r->bytes.size()) {
                return CAIRO_STATUS_READ_ERROR;
            }
            std::copy_n(r->bytes.begin() + static_cast<long>(r->at), length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 320);
    EXPECT_EQ(cairo_image_surface_get_height(image), 240);
    cairo_surface_flush(image);
    const auto* pixel = reinterpret_cast<const uint32_t*>(
        cairo_image_surface_get_data(image) + 120 * cairo_image_surface_get_stride(image));
    EXPECT_EQ(pixel[160], 0xFFFF0000u);
    cairo_surface_destroy(image);
}

TEST_F(WebKitGtkViewWebTest, DestroyedViewDropsPendingWorkAndDialogs) {
    ASSERT_TRUE(loadHtml("<script>setTimeout(() => alert('bye'), 0);</script>"));
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return pendingAlert_.has_value(); }));
    bool completed = false;
    view_->evaluateJavaScript("1 + 1", [&](const ScriptResult&) { completed = true; });
    view_->snapshot(
        [&](std::vector<std::uint8_t>, std::optional<platform::Error>) { completed = true; });
    view_.reset();
    // The reply outlives the view; answering it now does nothing.
    pendingAlert_->accept();
    pendingAlert_.reset();
    MainLoop::shared().runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(completed);
}

// A delegate that closes its screen from inside the engine's callback, as a link to the
// SDK's own scheme does.
TEST_F(WebKitGtkViewWebTest, DelegateMayDestroyViewInsideNavigationCallback) {
    class Closer : public platform::WebViewDelegate {
      public:
        explicit Closer(std::unique_ptr<WebView>& view) : view_(view) {}
        NavigationDecision decideNavigation(WebView&, const NavigationAction& action) override {
            if (action.url.rfind("sdkaction:", 0) == 0) {
                view_.reset();
                return NavigationDecision::cancel;
            }
            return NavigationDecision::allow;
        }
        void didFinishLoading(WebView&) override { finished = true; }
        bool finished = false;

      private:
        std::unique_ptr<WebView>& view_;
    } closer(view_);
    view_->setDelegate(&closer);
    view_->loadHtml(
        "<a id='l' href='sdkaction://close'>close</a>"
        "<script>setTimeout(() => document.getElementById('l').click(), 0);</script>",
        "http://127.0.0.1/");
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return view_ == nullptr; }));
    EXPECT_TRUE(closer.finished);
    MainLoop::shared().runUntil([] { return false; }, std::chrono::milliseconds(200));
}

TEST_F(WebKitGtkViewWebTest, KeepsItsFrameInsideAFixedContainer) {
    GtkWidget* window = gtk_offscreen_window_new();
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), fixed);
    GtkWidget* widget = view_->nativeWidget();
    ASSERT_NE(widget, nullptr);
    g_object_ref(widget);
    gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(widget)), widget);
    gtk_fixed_put(GTK_FIXED(fixed), widget, 0, 0);
    g_object_unref(widget);
    gtk_widget_show_all(window);

    view_->setFrame({30, 40, 200, 100});
    int x = -1;
    int y = -1;
    gtk_container_child_get(GTK_CONTAINER(fixed), widget, "x", &x, "y", &y, nullptr);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    int width = 0;
    int height = 0;
    gtk_widget_get_size_request(widget, &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    view_->setHidden(true);
    EXPECT_FALSE(gtk_widget_get_visible(widget));
    EXPECT_TRUE(view_->isHidden());

    // The page still works where it now lives, and the view leaves the window when destroyed.
    EXPECT_TRUE(loadHtml("<title>Moved</title>"));
    view_.reset();
    GList* children = gtk_container_get_children(GTK_CONTAINER(fixed));
    EXPECT_EQ(children, nullptr);
    g_list_free(children);
    gtk_widget_destroy(window);
}

class WebKitGtkViewWindowWebTest : public WebKitGtkViewWebTest {
  protected:
    void SetUp() override {
        settings_.javaScriptCanOpenWindows = true;
        WebKitGtkViewWebTest::SetUp();
    }
};

TEST_F(WebKitGtkViewWindowWebTest, NewWindowRequestsGoToDelegate) {
    ASSERT_TRUE(loadHtml("<script>window.open('http://127.0.0.1:9/popup');</script>"));
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return !newWindows_.empty(); }));
    EXPECT_EQ(newWindows_[0], "http://127.0.0.1:9/popup");
}

}  // namespace
