#include "gateway/net/https_server.h"

#include "base/strings.h"

#include <httplib.h>
#include <poll.h>

#include <future>
#include <list>
#include <set>

namespace vosa::gateway {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr std::size_t kLargestBody = 1 << 20;

// The sockets in use. Cutting them is the only way to end a worker that waits for a silent client.
class OpenSockets {
public:
    // Keeps a duplicate: the library closes its own descriptor, whose number may then go to somebody else.
    void add(int socket) {
        const std::lock_guard lock(mutex_);
        if (!byThread_.contains(std::this_thread::get_id()))
            byThread_.emplace(std::this_thread::get_id(), fcntl(socket, F_DUPFD_CLOEXEC, 0));
        if (cut_)
            shutdown(socket, SHUT_RDWR);
    }

    void removeOwn() {
        const std::lock_guard lock(mutex_);
        if (const auto entry = byThread_.extract(std::this_thread::get_id()))
            close(entry.mapped());
    }

    void cutAll() {
        const std::lock_guard lock(mutex_);
        cut_ = true;
        for (const auto& [thread, socket] : byThread_)
            shutdown(socket, SHUT_RDWR);
    }

private:
    std::mutex mutex_;
    std::map<std::thread::id, int> byThread_;
    bool cut_ = false;
};

class Workers final : public httplib::TaskQueue {
public:
    explicit Workers(OpenSockets& sockets) : sockets_(sockets) {}

    void enqueue(std::function<void()> connection) override {
        running_.remove_if(
            [](auto& worker) { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        running_.push_back(std::async(std::launch::async, [this, connection = std::move(connection)] {
            connection();
            sockets_.removeOwn();
        }));
    }

    void shutdown() override { running_.clear(); }

private:
    OpenSockets& sockets_;
    std::list<std::future<void>> running_;
};

Request toRequest(const httplib::Request& received) {
    Request request{.method = received.method, .target = received.target, .path = received.path, .body = received.body};
    request.query.insert(received.params.begin(), received.params.end());
    for (const auto& [name, value] : received.headers)
        request.headers.emplace(asciiLower(name), value);
    return request;
}

bool isConnected(int socket) {
    pollfd hangUp{.fd = socket, .events = POLLRDHUP};
    return poll(&hangUp, 1, 0) == 0;
}

void respond(const HttpsServer::Handler& handler, const httplib::Request& request, httplib::Response& response) {
    const int socket = SSL_get_fd(request.ssl);
    const auto reply = handler(toRequest(request), [socket] { return isConnected(socket); });
    if (!reply) {
        shutdown(socket, SHUT_RDWR);
        return;
    }
    response.status = reply->status;
    response.headers.insert(reply->headers.begin(), reply->headers.end());
    response.set_content(reply->body, reply->contentType);
}

} // namespace

class HttpsServer::Listener final : public httplib::SSLServer {
public:
    explicit Listener(const std::filesystem::path& identity) : SSLServer(identity.c_str(), identity.c_str()) {
        if (!is_valid())
            throw std::runtime_error("Could not read the certificate " + identity.string());
        set_keep_alive_max_count(1);
        set_payload_max_length(kLargestBody);
        set_tcp_nodelay(true);
        // The default would also share the port with another server.
        set_socket_options([](int socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        SSL_CTX_set_app_data(ssl_context(), &sockets_);
        SSL_CTX_set_info_callback(ssl_context(), [](const SSL* connection, int event, int) {
            if (event & SSL_CB_HANDSHAKE_START)
                static_cast<OpenSockets*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(connection)))
                    ->add(SSL_get_fd(connection));
        });
    }

    ~Listener() override {
        if (!thread_.joinable())
            return;
        stop();
        sockets_.cutAll();
        thread_.join();
    }

    void start() {
        // The library's backlog of five would make a burst of requests wait a second.
        ::listen(svr_sock_, SOMAXCONN);
        // A stop before the loop runs would be lost, so wait until the loop asks for its workers.
        new_task_queue = [this] {
            running_.set_value();
            return new Workers(sockets_);
        };
        const auto running = running_.get_future();
        thread_ = std::thread([this] { listen_after_bind(); });
        running.wait();
    }

private:
    OpenSockets sockets_;
    std::promise<void> running_;
    std::thread thread_;
};

HttpsServer::HttpsServer(const std::filesystem::path& identity) : listener_(std::make_unique<Listener>(identity)) {}

HttpsServer::~HttpsServer() = default;

std::optional<int> HttpsServer::bind(int port) {
    if (port == 0)
        port = listener_->bind_to_any_port(kLoopback);
    else if (!listener_->bind_to_port(kLoopback, port))
        return std::nullopt;
    return port > 0 ? std::optional(port) : std::nullopt;
}

void HttpsServer::serve(Handler handler) {
    const httplib::Server::Handler any = std::bind_front(respond, std::move(handler));
    listener_->Get(".*", any).Post(".*", any).Put(".*", any).Delete(".*", any);
    // Left to itself, the library would wait for the body of a PUT that announces none.
    listener_->set_pre_routing_handler([any](const httplib::Request& request, httplib::Response& response) {
        if (request.has_header("Content-Length") || request.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        any(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
    listener_->start();
}

} // namespace vosa::gateway
