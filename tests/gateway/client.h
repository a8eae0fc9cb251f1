// A plain HTTPS client, and a fixture that has a gateway with a clock of its own.
#pragma once

#include "gateway/gateway.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <atomic>

namespace vosa::gateway {

using Json = nlohmann::json;

struct Answer {
    long status = 0; // 0 when the exchange failed
    std::string body;

    Json json() const { return Json::parse(body); }
};

// The request is written "GET /path"; an /api path goes under the service path.
Answer send(const Gateway& gateway, const std::string& request, const std::string& body = "",
            const std::string& cookie = "");

std::unique_ptr<Gateway> mustStart(Options options = {});

// The `key` of every record of a list.
std::vector<Json> column(const Json& list, const char* key);

class GatewayTest : public testing::Test {
protected:
    static constexpr Timestamp kStart = fromEpochMs(1'800'000'000'000);

    Answer as(const std::string& account, const std::string& request, const std::string& body = "");

    // The reply of a request that must succeed.
    Json ok(const std::string& account, const std::string& request, const Json& body = nullptr);

    Json device(const std::string& account, const std::string& id);
    Json pushes(const std::string& installationId);

    std::atomic<Timestamp> now_{kStart};
    std::unique_ptr<Gateway> gateway_ = mustStart({.clock = [this] { return now_.load(); }});
};

} // namespace vosa::gateway
