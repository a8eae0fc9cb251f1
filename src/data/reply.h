#pragma once

#include "data/net/http.h"
#include "data/records/field.h"
#include "data/topic.h"

namespace vosa::data {

// The gateway's answer to a call.
class Reply {
public:
    // The body as the worker decoded it, or else decoded now.
    explicit Reply(const HttpResponse& response)
        : refused_(response.isRefusal()),
          json_(response.json ? response.json : std::make_shared<const Json>(parseJson(response.body))) {}

    // By its status alone.
    bool isRefused() const { return refused_; }

    // Neither its status nor a `message` speaks against it.
    bool succeeded() const { return !refused_ && (!json_->contains("message") || (*json_)["message"].is_null()); }

    // And it has a body.
    bool isUsable() const { return succeeded() && !json_->is_discarded() && !json_->is_null(); }

    const Json& json() const { return *json_; }

    // The body, if the reply is usable and the body has this type. A refusal thus never reaches a store.
    template <class T>
    Maybe<T> as() const {
        T value{};
        return isUsable() && decode(*json_, value) ? Maybe<T>(std::move(value)) : std::nullopt;
    }

    template <class T>
    Ref<T> record() const {
        return as<Ref<T>>().value_or(nullptr);
    }

    template <class T>
    List<T> list() const {
        return as<List<T>>().value_or(List<T>());
    }

private:
    bool refused_;
    std::shared_ptr<const Json> json_;
};

// A member of a call's body. An absent value leaves it out.
struct Member {
    template <class T>
    Member(const char* key, const T& value) : key(key), value(encode(value)) {}

    template <class T>
    Member(const char* key, const Maybe<T>& value) : key(key), value(value ? encode(value) : Json()) {}

    const char* key;
    Json value;
};

// `body({{"name", name}, {"deviceId", owner}})`
std::string body(std::initializer_list<Member> members);

inline std::string body(const Record& record) {
    return jsonText(toJson(record));
}

} // namespace vosa::data
