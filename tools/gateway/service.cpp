#include "gateway/service.h"

#include "base/strings.h"
#include "gateway/art/logo.h"
#include "gateway/art/tile.h"
#include "gateway/state_folder.h"

namespace vosa::gateway {
namespace {

constexpr int kLongestPollSeconds = 50;
constexpr std::string_view kPictureSuffix = ".png";
constexpr std::string_view kAdFeedFile = "feed.json";
// The feed writes the address of this folder so, since the port can change from one run to the next.
constexpr std::string_view kFolderMark = "{ads}";

constexpr const char* kFeedbackPage = R"(<!doctype html>
<html lang="en"><meta charset="utf-8"><title>V.OSA feedback</title>
<body style="font: 18px/1.5 Roboto, sans-serif; max-width: 32em; margin: 4em auto; padding: 0 1em">
<h1>Thank you for trying V.OSA</h1>
<p>With a real operator, its feedback form opens here. The demo collects nothing.</p>
</body></html>
)";

// A path can bring in bytes that are not UTF-8.
std::string toText(const Json& value, int indent = -1) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string pictureName(const std::string& file) {
    if (!file.ends_with(kPictureSuffix))
        throw Refusal{404, "No such picture"};
    return file.substr(0, file.size() - kPictureSuffix.size());
}

Reply tile(const Texts& params) {
    const TileAddress address{.zoom = wholeNumber(params.at("z")),
                              .x = wholeNumber(params.at("x")),
                              .y = wholeNumber(pictureName(params.at("file")))};
    if (!address.exists())
        throw Refusal{404, "No such tile"};
    return {.body = drawTile(address), .contentType = "image/png"};
}

} // namespace

Reply toReply(const Refusal& refusal) {
    return {.status = refusal.status, .body = toText({{"message", refusal.message}})};
}

Service::Service(Json state, std::string origin, std::function<Timestamp()> clock, Save save,
                 std::filesystem::path adsFolder)
    : origin_(std::move(origin)), clock_(std::move(clock)), save_(std::move(save)), adsFolder_(std::move(adsFolder)),
      family_(std::move(state)) {}

Reply Service::answer(const Request& request, const StillConnected& connected) {
    try {
        return dispatch(request, connected);
    } catch (const Refusal& refusal) {
        return toReply(refusal);
    } catch (const std::exception& error) {
        return toReply({500, error.what()});
    }
}

void Service::withFamily(const std::function<void(Family&)>& use) {
    const std::lock_guard lock(mutex_);
    use(family_);
    commit();
}

void Service::addFile(const std::string& path, Reply file) {
    const std::lock_guard lock(mutex_);
    files_[path] = std::move(file);
}

void Service::close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

Reply Service::dispatch(const Request& request, const StillConnected& connected) {
    if (const auto file = findFile(request.path))
        return *file;
    if (const auto params = matchRoute("GET /tiles/{z}/{x}/{file}", request))
        return tile(*params);
    if (const auto params = matchRoute("GET /logos/{file}", request))
        return logo(pictureName(params->at("file")));
    if (const auto params = matchRoute("GET /push/{id}", request)) {
        const int seconds = std::min(queryNumber(request, "wait", kLongestPollSeconds), kLongestPollSeconds);
        return pollPushes(params->at("id"), std::chrono::seconds(seconds), connected);
    }
    if (matchRoute("GET /api/public/app/{key}/ads", request))
        return adFeed();
    if (const auto params = matchRoute("GET /ads/{file}", request))
        return adFile(params->at("file"));
    if (matchRoute("GET /feedback", request))
        return {.body = kFeedbackPage, .contentType = "text/html; charset=utf-8"};
    return callApi(request);
}

std::optional<Reply> Service::findFile(const std::string& path) {
    const std::lock_guard lock(mutex_);
    const auto found = files_.find(path);
    return found == files_.end() ? std::nullopt : std::optional(found->second);
}

Reply Service::callApi(const Request& request) {
    const Timestamp now = clock_();
    Reply reply;
    withFamily([&](Family& family) {
        settleVerifications(family, now);
        Call call{.family = family, .request = request, .origin = origin_, .now = now};
        reply.body = toText(route(routes_, call));
    });
    return reply;
}

Reply Service::pollPushes(const std::string& installationId, Milliseconds wait, const StillConnected& connected) {
    std::unique_lock lock(mutex_);
    const auto waiting = [&] { return family_["pushes"].contains(installationId); };
    changed_.wait_for(lock, wait, [&] { return closed_ || waiting(); });
    // The poll of an app that has since ended must leave the payloads for its next run.
    if (closed_ || !waiting() || !connected())
        return {.body = "[]"};
    const Reply reply{.body = toText(family_["pushes"][installationId])};
    family_["pushes"].erase(installationId);
    commit();
    return reply;
}

Reply Service::logo(const std::string& channelId) {
    Logo logo;
    withFamily([&](Family& family) {
        const Json& channel = requireBy(family["channels"], "id", channelId);
        logo = {.mark = channel.value("mark", "TV"), .hue = channel.value("hue", 0)};
    });
    return {.body = drawLogo(logo), .contentType = "image/png"};
}

// Whatever key the app has, it gets the one feed: an empty one until somebody puts one in the folder.
Reply Service::adFeed() const {
    const auto feed = readFile(adsFolder_ / kAdFeedFile);
    return {.body = feed ? replaceAll(*feed, kFolderMark, origin_ + "/ads") : "[]"};
}

Reply Service::adFile(const std::string& name) const {
    if (name.starts_with('.') || name.find_first_of("/\\") != std::string::npos || name == kAdFeedFile)
        throw Refusal{404, "No such file"};
    const auto file = is_regular_file(adsFolder_ / name) ? readFile(adsFolder_ / name) : std::nullopt;
    if (!file)
        throw Refusal{404, "No such file"};
    return {.body = *file, .contentType = name.ends_with(".jpg") ? "image/jpeg" : "application/octet-stream"};
}

void Service::commit() {
    changed_.notify_all();
    if (!save_)
        return;
    std::string text = toText(family_.state(), 1);
    if (text != saved_) {
        save_(text);
        saved_ = std::move(text);
    }
}

} // namespace vosa::gateway
