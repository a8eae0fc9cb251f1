// Answers requests from the family's state, which it guards and has saved. Used from the server's threads.
#pragma once

#include "gateway/api/routes.h"
#include "gateway/net/https_server.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace vosa::gateway {

Reply toReply(const Refusal& refusal);

class Service {
public:
    using Save = std::function<void(const std::string& state)>;

    // `save`, if there is one, gets the state whenever that has changed. The ad feed and its files are read from
    // `adsFolder` at each request.
    Service(Json state, std::string origin, std::function<Timestamp()> clock, Save save,
            std::filesystem::path adsFolder);

    Reply answer(const Request& request, const StillConnected& connected);

    void withFamily(const std::function<void(Family&)>& use);
    void addFile(const std::string& path, Reply file);

    // Ends the long polls.
    void close();

private:
    Reply dispatch(const Request& request, const StillConnected& connected);
    std::optional<Reply> findFile(const std::string& path);
    Reply callApi(const Request& request);
    Reply pollPushes(const std::string& installationId, Milliseconds wait, const StillConnected& connected);
    Reply logo(const std::string& channelId);
    Reply adFeed() const;
    Reply adFile(const std::string& name) const;
    void commit();

    const Routes routes_ = allRoutes();
    const std::string origin_;
    const std::function<Timestamp()> clock_;
    const Save save_;
    const std::filesystem::path adsFolder_;

    std::mutex mutex_;
    std::condition_variable changed_;
    Family family_;
    std::string saved_;
    std::map<std::string, Reply> files_;
    bool closed_ = false;
};

} // namespace vosa::gateway
