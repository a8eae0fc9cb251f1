#include "widgets/containers/masked_scrollable.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

constexpr Member kMaskedScrollable[] = {
    {"activedistance", bound<valueOf<MaskedScrollable, &MaskedScrollable::activedistance>>, kReads, kFree, kGet},
    {"activedistance", bound<assignMember<MaskedScrollable, &MaskedScrollable::activedistance>>, kOwn, kFree, kSet},
};

// A scroller of the package's is one of the app's widgets, whose pictures are the app's.
constexpr Member kMaskedScrollableModule[] = {{"new", newScroller<MaskedScrollable>, Access::usesAppAssets, kFree}};

} // namespace

void declareMaskedScrollableClass(lua_State* state) {
    declareNodeClass<MaskedScrollable, Scrollable>(state, "masked_scrollable", kMaskedScrollable);
}

const Declaration kMaskedScrollableModuleDeclaration{"masked_scrollable", Declaration::Of::module,
                                                     kMaskedScrollableModule};

} // namespace vosa::script::types
