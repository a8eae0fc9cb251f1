#include "data/reply.h"

namespace vosa::data {

std::string body(std::initializer_list<Member> members) {
    Json object = Json::object();
    for (const Member& member : members) {
        if (!member.value.is_null())
            object[member.key] = member.value;
    }
    return jsonText(object);
}

} // namespace vosa::data
