/*
 * Opens the fields of a plane's vertex to scripts, each name listed twice: once as a getter that
 * reads, once as a setter that needs `kOwn`. As the plane's array is pushed in place, a number set
 * here lands in the vertices that the plane itself holds.
 */
#include "content/effects/plane.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::PlaneData;

// A vertex of a plane, which its `coordinates` hand out in place.
constexpr Member kPlaneData[] = {
    {"x", bound<valueOf<PlaneData, &PlaneData::x>>, kReads, kFree, kGet},
    {"x", bound<assignMember<PlaneData, &PlaneData::x>>, kOwn, kFree, kSet},
    {"y", bound<valueOf<PlaneData, &PlaneData::y>>, kReads, kFree, kGet},
    {"y", bound<assignMember<PlaneData, &PlaneData::y>>, kOwn, kFree, kSet},
    {"z", bound<valueOf<PlaneData, &PlaneData::z>>, kReads, kFree, kGet},
    {"z", bound<assignMember<PlaneData, &PlaneData::z>>, kOwn, kFree, kSet},
    {"u", bound<valueOf<PlaneData, &PlaneData::u>>, kReads, kFree, kGet},
    {"u", bound<assignMember<PlaneData, &PlaneData::u>>, kOwn, kFree, kSet},
    {"v", bound<valueOf<PlaneData, &PlaneData::v>>, kReads, kFree, kGet},
    {"v", bound<assignMember<PlaneData, &PlaneData::v>>, kOwn, kFree, kSet},
    {"angle", bound<valueOf<PlaneData, &PlaneData::angle>>, kReads, kFree, kGet},
    {"angle", bound<assignMember<PlaneData, &PlaneData::angle>>, kOwn, kFree, kSet},
};

} // namespace

// No module is declared beside the class, so there is no `new` here: a script gets its vertices
// from a plane.
void declarePlaneDataClass(lua_State* state) {
    declareClass<PlaneData>(state, "PlaneData", kPlaneData);
}

} // namespace vosa::script::types
