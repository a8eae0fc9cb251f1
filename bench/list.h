#pragma once

namespace vosa::bench {

// A long list as the app's screens make one: the scroll container between an opaque header and footer, over a picture
// of the whole screen, with rows that are built only as they come near. It moves by a fixed step in every frame, and
// turns at either end.
int runList(int frames, int rows);

} // namespace vosa::bench
