// Serves HTTPS on loopback: one request to a connection, each on a thread of its own, so that any number may wait.
#pragma once

#include "gateway/net/http.h"

#include <filesystem>
#include <memory>

namespace vosa::gateway {

// Tells whether the client is still there to take the reply.
using StillConnected = std::function<bool()>;

class HttpsServer {
public:
    // Gives the reply, or nothing to drop the connection.
    using Handler = std::function<std::optional<Reply>(Request, const StillConnected&)>;

    // The file holds the certificate and its key.
    explicit HttpsServer(const std::filesystem::path& identity);

    // Cuts every connection and waits for the handlers to return.
    ~HttpsServer();

    // Takes the port, or any free one for 0, and gives its number. Nothing if it is in use.
    std::optional<int> bind(int port);

    void serve(Handler handler);

private:
    class Listener;
    std::unique_ptr<Listener> listener_;
};

} // namespace vosa::gateway
