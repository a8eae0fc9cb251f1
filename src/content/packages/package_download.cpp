#include "content/packages/package_download.h"

#include "content/packages/package_check.h"
#include "data/net/http.h"

namespace vosa::content {
namespace {

constexpr std::string_view kScheme = "https://";

using Outcome = PackageDownload::Outcome;

} // namespace

std::optional<std::string> packageNameOf(std::string_view address) {
    if (!address.starts_with(kScheme))
        return std::nullopt;
    const std::string_view path = address.substr(0, address.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    if (slash < kScheme.size() || !isPackageName(path.substr(slash + 1)))
        return std::nullopt;
    return std::string(path.substr(slash + 1));
}

PackageDownload downloadPackage(const std::string& address, const host::Path& target, const data::CaBundle& caBundle,
                                const std::stop_token& stop) {
    if (!address.starts_with(kScheme) || !isPackageName(target.filename()))
        return {.outcome = Outcome::refused, .detail = "Only a package's name, over https, is fetched"};

    const auto response = data::exchange({.url = address, .caBundle = caBundle}, stop);
    if (!response)
        return {.outcome = Outcome::noReply, .detail = response.error()};
    if (response->status != 200)
        return {.outcome = Outcome::badStatus,
                .status = response->status,
                .detail = fmt::format("The reply has status {}", response->status)};
    if (const auto checked = checkPackage(target.filename(), response->body); !checked)
        return {.outcome = Outcome::failedCheck, .status = 200, .detail = checked.error()};
    if (const auto written = target.writeAll(response->body); !written)
        return {.outcome = Outcome::notWritten, .status = 200, .detail = written.error()};
    return {.outcome = Outcome::stored, .status = 200};
}

} // namespace vosa::content
