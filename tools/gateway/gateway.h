// The stand-in for the operator's gateway and sign-on server, running from its start to its destruction.
// docs/gateway.md tells what it answers. Used from any thread.
#pragma once

#include "base/result.h"
#include "gateway/net/traffic.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>

namespace vosa::gateway {

class HttpsServer;
class Service;
class StateFolder;

struct Options {
    // Where it keeps its state between runs. Without one it starts afresh and leaves nothing behind.
    std::filesystem::path stateDir;
    // The family to start from, in place of the demo's.
    std::filesystem::path dataFile;
    // 0 takes the port of the last run if it is free, else any free one.
    int port = 0;
    // Shows a certificate that the CA signed for another host.
    bool wrongHostName = false;
    // The system's clock by default. Both functions are called on the server's threads.
    std::function<Timestamp()> clock;
    std::function<void(const Request&, const Reply&)> onReply;
};

class Gateway {
public:
    static Result<std::unique_ptr<Gateway>> start(Options options = {});

    // Returns at once, whatever requests are waiting.
    ~Gateway();

    const std::string& origin() const { return origin_; }
    std::string baseUrl() const { return origin_ + "/rest/Service/vosa"; }
    std::filesystem::path caFile() const;

    // The ad feed, "feed.json", and the files that it names, which it serves as they are at each request.
    std::filesystem::path adsFolder() const;

    // The request log and the faults.
    Traffic& traffic() { return traffic_; }

    // Signs an account ("mari") on without a request. Throws if there is none of that name.
    std::string tokenFor(const std::string& account);
    std::string cookieFor(const std::string& account) { return "iPlanetDirectoryPro=" + tokenFor(account); }

    // Queues a payload as it is for one phone, whether or not an account has registered it.
    void push(const std::string& installationId, const nlohmann::json& payload);

    // Everything it knows, in the form of demo/family.json with the times worked out.
    nlohmann::json state() const;
    void edit(const std::function<void(nlohmann::json&)>& change);

    // Serves a file to anybody at a path such as "/feed.json", and gives its address.
    std::string serve(const std::string& path, std::string content,
                      std::string contentType = "application/octet-stream");

private:
    explicit Gateway(Options options);

    void prepareCertificates(bool wrongHostName);
    int bind(int port);
    void writeDemoFiles() const;

    std::unique_ptr<StateFolder> folder_;
    std::string origin_;
    Traffic traffic_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<HttpsServer> server_; // last, so that its threads end first
};

// The record with this `id` in one of the state's lists, for use in `edit`. Throws if there is none.
nlohmann::json& recordOf(nlohmann::json& list, const std::string& id);

} // namespace vosa::gateway
