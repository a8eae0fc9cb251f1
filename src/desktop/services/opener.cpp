#include "desktop/services/opener.h"

#include "base/scope_exit.h"
#include "base/strings.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace vosa::desktop {
namespace {

// Diallers want the sign of an international number as it is.
std::string encodedNumber(std::string_view number) {
    return number.starts_with('+') ? "+" + percentEncode(number.substr(1)) : percentEncode(number);
}

bool isWebAddress(std::string_view address) {
    const std::string lower = asciiLower(address);
    return (lower.starts_with("http://") || lower.starts_with("https://")) &&
           std::ranges::none_of(address, [](unsigned char byte) { return byte < ' '; });
}

} // namespace

void Opener::dial(const std::string& number) {
    open("tel:" + encodedNumber(number));
}

void Opener::sendSms(const std::string& to, const std::string& content) {
    open("sms:" + encodedNumber(to) + (content.empty() ? "" : "?body=" + percentEncode(content)));
}

void Opener::sendEmail(const host::Email& email) {
    const char* gap = email.description.empty() || email.content.empty() ? "" : "\r\n\r\n";
    open(fmt::format("mailto:{}?subject={}&body={}", replaceAll(percentEncode(email.to), "%40", "@"),
                     percentEncode(email.subject), percentEncode(email.description + gap + email.content)));
}

void Opener::openUrl(const std::string& address) {
    if (isWebAddress(address))
        open(address);
    else
        log_.loLog(host::LogLevel::error, "An address that is neither http nor https was not opened");
}

void Opener::open(std::string address) {
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });

    // A browser must not inherit the signals that this process holds back, nor end with it at a Ctrl+C.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const ScopeExit release([&] { posix_spawnattr_destroy(&attributes); });
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    char* const arguments[] = {program_.data(), address.data(), nullptr};
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, program_.c_str(), nullptr, &attributes, arguments, environ))
        log_.loLog(host::LogLevel::error, fmt::format("Could not run '{}': {}", program_, std::strerror(error)));
    else
        children_.push_back(child);
}

} // namespace vosa::desktop
