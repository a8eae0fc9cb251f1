#include "content/video/video.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::Video;

// A source's name goes on cut, as a picture's does, so that what opening it copies of it stays small.
template <Video::Form form>
int newVideo(lua_State* state) {
    lua::push(state, Video::create(fileNameArgument(state, 1), form));
    return 1;
}

constexpr Member kVideo[] = {
    {"play", bound<&Video::play>, kOwn, kFree, kMethod},
    {"stop", bound<&Video::stop>, kOwn, kFree, kMethod},
};

constexpr Member kVideoModule[] = {{"new", newVideo<Video::Form::present>, kReads, kSized}};
// The older form: no streams, and it wipes what was drawn before it.
constexpr Member kOlderVideoModule[] = {{"new", newVideo<Video::Form::older>, kReads, kSized}};

} // namespace

void declareVideoClass(lua_State* state) {
    declareNodeClass<Video, scene::Quad>(state, "video", kVideo);
}

const Declaration kVideoModuleDeclaration{"video", Declaration::Of::module, kVideoModule};
const Declaration kOlderVideoModuleDeclaration{"video_", Declaration::Of::module, kOlderVideoModule};

} // namespace vosa::script::types
