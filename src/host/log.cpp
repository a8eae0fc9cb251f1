#include "host/log.h"

#include "host/runtime.h"

#include <utility>

namespace vosa::host {
namespace {

thread_local LogAccount* account_ = nullptr;

} // namespace

void writeLog(LogLevel level, std::string_view message) {
    if (!Runtime::hasInstance() || Runtime::instance().logSilenced())
        return;
    message = message.substr(0, kLongestLogLine);
    if (LogAccount* account = account_) {
        // What the account itself logs, such as that it leaves lines out, is the app's.
        const LogScope own(nullptr);
        const std::size_t admitted = account->admit(level, message);
        if (admitted == 0 && !message.empty())
            return;
        message = message.substr(0, admitted);
    }
    services().bridge.loLog(level, message);
}

LogScope::LogScope(LogAccount* account) : outer_(std::exchange(account_, account)) {}

LogScope::~LogScope() {
    account_ = outer_;
}

} // namespace vosa::host
