#include "desktop/services/sign_on_server.h"

#include "desktop/services/fetch.h"

#include <nlohmann/json.hpp>

namespace vosa::desktop {
namespace {

using nlohmann::json;

constexpr const char* kLoginPath = "/sso2/UI/Login";
constexpr const char* kLogoutPath = "/sso2/UI/Logout";

// The text at a path such as "/note/et" of a good reply, or else an empty one.
std::string textAt(const Result<data::HttpResponse>& reply, const std::string& path) {
    const json body = reply && reply->status == 200 ? json::parse(reply->body, nullptr, false) : json();
    const json::json_pointer pointer(path);
    return body.is_object() && body.contains(pointer) && body[pointer].is_string() ? body[pointer].get<std::string>()
                                                                                   : "";
}

// It goes into a cookie as it is.
bool isToken(std::string_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char byte) { return byte > ' ' && byte < 127 && byte != ';'; });
}

} // namespace

std::string SignOnServer::note(const std::string& locale, const std::stop_token& stop) const {
    return textAt(fetch({.url = origin + kLoginPath, .largestBody = largestNote}, caBundle, stop), "/note/" + locale);
}

tl::expected<host::SignOnResult, SignOnServer::Refusal> SignOnServer::signOn(const host::SignOnRequest& request,
                                                                             const std::string& account,
                                                                             const std::string& password,
                                                                             const std::stop_token& stop) const {
    const json body{{"account", account},       {"password", password},
                    {"locale", request.locale}, {"strongAuth", request.strongAuth},
                    {"reAuth", request.reAuth}, {"installationId", installationId}};
    const auto reply =
        fetch({.url = origin + kLoginPath, .postJson = body.dump(-1, ' ', false, json::error_handler_t::replace)},
              caBundle, stop);

    if (const std::string token = textAt(reply, "/token"); isToken(token))
        return host::SignOnResult{token, textAt(reply, "/previousProfileId"), textAt(reply, "/currentProfileId")};
    if (!reply)
        return tl::unexpected(Refusal{.reason = reply.error()});
    return tl::unexpected(Refusal{reply->status == 401, fmt::format("status {}", reply->status)});
}

void SignOnServer::logout(const std::string& token, const std::stop_token& stop) const {
    fetch({.url = origin + kLogoutPath, .headers = {"Cookie: iPlanetDirectoryPro=" + token}}, caBundle, stop);
}

} // namespace vosa::desktop
