#include "content/effects/bloom.h"
#include "content/effects/gaussian_blur.h"
#include "content/effects/motion_blur.h"
#include "content/effects/pagecurl.h"
#include "content/effects/particles.h"
#include "content/images/image_cropped.h"
#include "content/images/image_mirror_old.h"
#include "content/images/masked_image.h"
#include "content/models/mesh.h"
#include "content/models/model_drawing.h"
#include "content/video/video.h"
#include "lua/state.h"
#include "script/binding.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vosa::script {
namespace {

using namespace content;
using scene::Channels;
using scene::Mat4;

// A package's stream stays within what a frame can draw. The engine also holds no more than its own ceiling.
constexpr double kHighestFrequency = 10000; // a second, as the error says
constexpr int kMostAtStart = 10000;
constexpr Duration kLongestLifespan = 3600s;
// No framebuffer is wider. A larger side is one that the effect cannot make its framebuffers of, and says so.
constexpr int kWidestTarget = 16384;
constexpr int kUnmade = std::numeric_limits<int>::max();

GLenum targetFactor(double wanted) {
    const auto found = std::ranges::find_if(kBlendFactors, [wanted](GLenum factor) { return wanted == factor; });
    if (found == std::end(kBlendFactors))
        throw lua::Error("blendFuncTargetMode should be one of the blend factors of gl");
    return *found;
}

// How many are born a second, which becomes how many are made in a frame. Fewer than none make none.
double frequency(double wanted) {
    lua::require(!std::isnan(wanted) && wanted <= kHighestFrequency,
                 "frequency should be a number of particles a second, up to 10000");
    return std::max(wanted, 0.0);
}

constexpr std::pair<const char*, Duration Emitter::*> kEmitterTimes[] = {{"lifespan", &Emitter::lifespan},
                                                                         {"fadeoutTime", &Emitter::fadeoutTime}};

Duration emitterTime(double time, const char* name) {
    return lua::checkDuration(time, name, {.longest = kLongestLifespan});
}

// The module's `circle` or `line`, or a function of the script's that gives a point, as {x, y} or as two numbers. A
// failure places the particle at the centre, and is logged.
Callback<Point(Point, double, double)> shapeOf(lua_State* state, int index) {
    if (lua_isnoneornil(state, index))
        return &circle;
    if (lua_type(state, index) == LUA_TSTRING)
        return lua_tostring(state, index) == std::string_view("line") ? &line : &circle;
    luaL_checktype(state, index, LUA_TFUNCTION);
    return [function = lua::Value(state, index)](Point centre, double radius, double angle) {
        Point point = centre;
        if (!function.state())
            return point;
        const auto called = lua::protect(function.state(), [&](lua_State* inner) {
            function.push(inner);
            for (const double value : {centre.x, centre.y, radius, angle})
                lua::push(inner, value);
            lua_call(inner, 4, 2);
            if (lua_istable(inner, -2)) {
                lua_rawgeti(inner, -2, 1);
                lua_rawgeti(inner, -3, 2);
            }
            point = {luaL_checknumber(inner, -2), luaL_checknumber(inner, -1)};
        });
        if (!called)
            detail::logFailure(function.state(), "shape", called.error());
        return point;
    };
}

// The module's own `circle` or `line`, as the script reaches it.
void pushModuleShape(lua_State* state, const char* name) {
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(state, -1, "particles") == LUA_TTABLE)
        lua_getfield(state, -1, name);
    else
        lua_pushnil(state);
    lua_replace(state, -3);
    lua_pop(state, 1);
}

// An emitter's shape reads as what the script gave it, or else as the module's function that it uses.
int readShape(lua_State* state) {
    detail::readHook(state, "shape");
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        pushModuleShape(state, "circle");
    }
    return 1;
}

// Keeps the shape that a script gave in an engine's properties as its emitter's, for it to read back: a name as the
// module's function of that name.
void keepGivenShape(lua_State* state, int properties, int engine) {
    if (!lua_istable(state, properties))
        return;
    lua_getfield(state, engine, "emitter");
    lua::pushFields(state, -1, true);
    const int type = lua_getfield(state, properties, "shape");
    if (type == LUA_TSTRING) {
        const bool isLine = lua_tostring(state, -1) == std::string_view("line");
        lua_pop(state, 1);
        pushModuleShape(state, isLine ? "line" : "circle");
    }
    lua_setfield(state, -2, "shape");
    lua_pop(state, 2);
}

// The numbers of an emitter that a script sets as they are.
constexpr std::pair<const char*, double Emitter::*> kEmitterNumbers[] = {
    {"x", &Emitter::x},       {"y", &Emitter::y},         {"radius", &Emitter::radius},
    {"size", &Emitter::size}, {"speed", &Emitter::speed}, {"speedVariation", &Emitter::speedVariation}};

// What an effect's constructor gives: the object, or nil and the message.
template <class T>
int pushMade(lua_State* state, Result<T> made) {
    if (!made) {
        lua_pushnil(state);
        lua::push(state, made.error());
        return 2;
    }
    lua::push(state, std::make_shared<T>(std::move(*made)));
    return 1;
}

int side(lua_State* state, int index) {
    if (luaL_checknumber(state, index) > kWidestTarget)
        return kUnmade;
    return lua::checked<int>(state, index, lua::pixels(kWidestTarget));
}

PixelSize pixelSize(lua_State* state, int index) {
    return {side(state, index), side(state, index + 1)};
}

// A margin of a blur, none when it is not given.
int margin(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? 0 : side(state, index);
}

Channels channels(lua_State* state, int index) {
    return lua_toboolean(state, index) ? Channels::rgba : Channels::rgb;
}

scene::Matrix wide(const Mat4& matrix) {
    return scene::Matrix(matrix);
}

// How often a blur goes over its picture, once when it is not told: each time draws the whole of it twice, so a
// package may not ask for more than a frame can do.
int passes(std::optional<double> count) {
    constexpr int kMostPasses = 100;
    return count ? lua::checked<int>(*count, "the number of passes", {0, kMostPasses}) : 1;
}

double degrees(double angle) {
    return std::numbers::pi * angle / 180;
}

// A grid's vertices or indices, counted from 0 as the GPU reads them, and changed in place.
template <auto member>
int planeArray(lua_State* state) {
    Plane& plane = lua::get<Plane>(state, 1);
    lua::push(state, lua::Array::inPlace(lua::ownerOf(state, 1), std::span(plane.*member)));
    return 1;
}

// The live particles of an engine, oldest first from 1, each read as a record of its fields at the time.
struct ParticleList {
    std::shared_ptr<Particles> engine;
};

int particleAt(lua_State* state) {
    const auto& particles = lua::get<ParticleList>(state, 1).engine->particles();
    int whole = 0;
    const lua_Integer position = lua_tointegerx(state, 2, &whole);
    if (!whole || position < 1 || position > static_cast<lua_Integer>(particles.size()))
        return lua_pushnil(state), 1;
    const Particles::Particle& particle = particles[static_cast<std::size_t>(position) - 1];
    const auto milliseconds = [](Duration time) { return static_cast<double>(time.count()); };
    lua_createtable(state, 0, 9);
    for (const auto& [name, value] : {std::pair{"x", particle.position.x},
                                      {"y", particle.position.y},
                                      {"velocityX", particle.velocity.x},
                                      {"velocityY", particle.velocity.y},
                                      {"birthTimestamp", milliseconds(particle.birthTimestamp.time_since_epoch())},
                                      {"lifespan", milliseconds(particle.lifespan)},
                                      {"fadeoutTime", milliseconds(particle.fadeoutTime)},
                                      {"size", particle.size},
                                      {"alpha", particle.alpha}}) {
        lua::pushNumber(state, value);
        lua_setfield(state, -2, name);
    }
    return 1;
}

// A plane's vertices and indices count in the package's memory while it holds the plane, charged by its rows and
// columns before it is made, as is making them, an instruction a vertex.
std::shared_ptr<const lua::MemoryCharge> chargePlane(lua_State* state, double rows, double cols) {
    if (!(rows >= 1 && cols >= 1 && (rows + 1) * (cols + 1) <= Plane::kMostVertices))
        return nullptr; // which the plane refuses
    const auto vertices = static_cast<std::size_t>((rows + 1) * (cols + 1));
    const auto indexes = static_cast<std::size_t>(rows * cols * 6);
    lua::spend(state, static_cast<std::int64_t>(vertices));
    return std::make_shared<const lua::MemoryCharge>(state,
                                                     vertices * sizeof(PlaneData) + indexes * sizeof(std::uint16_t));
}

std::shared_ptr<const lua::MemoryCharge> chargePlane(lua_State* state, const Plane& plane) {
    lua::spend(state, static_cast<std::int64_t>(plane.coordinates.size()));
    return std::make_shared<const lua::MemoryCharge>(state, plane.coordinates.size() * sizeof(PlaneData) +
                                                                plane.indexes.size() * sizeof(std::uint16_t));
}

template <class T>
int pushCharged(lua_State* state, Result<T> made, std::shared_ptr<const lua::MemoryCharge> taken) {
    const int pushed = pushMade(state, std::move(made));
    if (pushed == 1 && taken)
        lua::charge(state, {-1}, std::move(taken));
    return pushed;
}

int newPlane(lua_State* state) {
    const Size size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    const int rows = lua::get<int>(state, 3);
    const int cols = lua::get<int>(state, 4);
    auto taken = chargePlane(state, rows, cols);
    return pushCharged(state, Plane::create(size, rows, cols), std::move(taken));
}

int copyPlane(lua_State* state) {
    const Plane& plane = lua::get<Plane>(state, 1);
    auto taken = chargePlane(state, plane);
    return pushCharged(state, Result<Plane>(plane), std::move(taken));
}

int newPageCurl(lua_State* state) {
    const Size size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    const int rows = lua::get<int>(state, 3);
    const int cols = lua::get<int>(state, 4);
    auto taken = chargePlane(state, rows, cols);
    auto plane = Plane::create(size, rows, cols);
    if (!plane)
        return pushMade(state, Result<PageCurl>(failure(plane)));
    return pushCharged(
        state, Result<PageCurl>(PageCurl(std::move(*plane), luaL_checknumber(state, 5), textureArgument(state, 6))),
        std::move(taken));
}

void bindEffects(lua_State* state) {
    lua::Class<GaussianBlur>(state, "gaussian_blur")
        .method("copyContent",
                [](const GaussianBlur& blur, const scene::Texture& picture) { blur.copyContent(picture); })
        .method("applyBlur",
                [](const GaussianBlur& blur, std::optional<double> count) { blur.applyBlur(passes(count)); })
        .method("drawGL", &GaussianBlur::drawGL)
        .method("getTextureId", &GaussianBlur::texture)
        .method("getWidth", &GaussianBlur::getWidth)
        .method("getHeight", &GaussianBlur::getHeight)
        .property("width", [](const GaussianBlur& blur) { return blur.picture().width; })
        .property("height", [](const GaussianBlur& blur) { return blur.picture().height; })
        .property("offset", &GaussianBlur::offset)
        .property("alphaBlending", &GaussianBlur::alphaBlending);
    lua::Class<Bloom>(state, "bloom")
        .method("applyBloom", [](const Bloom& bloom, const scene::Texture& picture,
                                 std::optional<double> count) { bloom.applyBloom(picture, passes(count)); })
        .method("drawGL", &Bloom::drawGL)
        .property(
            "threshold", [](const Bloom& bloom) { return bloom.threshold(); },
            [](lua_State* inner) {
                if (const auto set = lua::get<Bloom>(inner, 1).setThreshold(luaL_checknumber(inner, 2)); !set)
                    return luaL_error(inner, "%s", set.error().c_str());
                return 0;
            })
        .method("getTextureId", &Bloom::texture);
    lua::Class<MotionBlur>(state, "motion_blur")
        .method("copyContent", &MotionBlur::copyContent)
        .method("applyBlur",
                [](MotionBlur& blur, double x, double y, double count) {
                    blur.applyBlur({x, y}, passes(count));
                })
        .method("getTextureId", &MotionBlur::texture)
        .method("getWidth", &MotionBlur::getWidth)
        .method("getHeight", &MotionBlur::getHeight)
        .property("width", [](const MotionBlur& blur) { return blur.picture().width; })
        .property("height", [](const MotionBlur& blur) { return blur.picture().height; })
        .property("offset", &MotionBlur::offset);
    lua::Class<PlaneData>(state, "PlaneData")
        .field("x", &PlaneData::x)
        .field("y", &PlaneData::y)
        .field("z", &PlaneData::z)
        .field("u", &PlaneData::u)
        .field("v", &PlaneData::v)
        .field("angle", &PlaneData::angle);
    lua::Class<Plane>(state, "plane")
        .method("copy", copyPlane)
        .property("coordinates", planeArray<&Plane::coordinates>)
        .property("indexes", planeArray<&Plane::indexes>)
        .method("dumpOBJ", &Plane::dumpOBJ)
        .property("vertexCount", [](const Plane& plane) { return plane.coordinates.size(); })
        .property("indexCount", [](const Plane& plane) { return plane.indexes.size(); });
    auto page = lua::Class<PageCurl>(state, "pagecurl");
    plain(page, "curlRadius", &PageCurl::curlRadius);
    page.property("plane",
                  [](lua_State* inner) {
                      lua::push(inner,
                                std::shared_ptr<Plane>(lua::ownerOf(inner, 1), &lua::get<PageCurl>(inner, 1).plane()));
                      return 1;
                  })
        .property("textureId",
                  [](lua_State* inner) {
                      pushTextureName(inner, lua::get<PageCurl>(inner, 1).texture());
                      return 1;
                  })
        .method("draw", [](const PageCurl& page, const Mat4& modelView, bool curl, std::optional<Point> pivot,
                           std::optional<Point> normal) {
            page.draw(wide(modelView),
                      curl ? std::optional<Curl>(Curl{pivot.value_or(Point{}), normal.value_or(Point{})})
                           : std::nullopt);
        });
    auto emitter = lua::Class<Emitter>(state, "emitter");
    for (const auto& [name, member] : kEmitterNumbers)
        plain(emitter, name, member);
    emitter.property(
        "frequency", [](const Emitter& source) { return source.frequency; },
        [](Emitter& source, double wanted) { source.frequency = frequency(wanted); });
    // Once it runs, its angles are radians.
    plain(emitter, "angle", &Emitter::angle);
    plain(emitter, "angleVariation", &Emitter::angleVariation);
    for (const auto& [name, member] : kEmitterTimes) {
        emitter.property(
            name, [member](const Emitter& source) { return static_cast<double>((source.*member).count()); },
            [member, name](Emitter& source, double time) { source.*member = emitterTime(time, name); });
    }
    emitter.property("shape", readShape, [](lua_State* state) {
        lua::get<Emitter>(state, 1).shape = shapeOf(state, 2);
        detail::keepHook(state, "shape");
        return 0;
    });
    lua::Class<Particles>(state, "particles")
        .method("start", &Particles::start)
        .method("update", &Particles::update)
        .method("draw", [](Particles& particles, const Mat4& modelView) { particles.draw(wide(modelView)); })
        // One handle, so that the shape that the script gave it reads back from every read of it.
        .property(
            "emitter",
            [](lua_State* inner) {
                auto& engine = lua::get<Particles>(inner, 1);
                lua::pushSameHandle(inner, lua::typeOf<Emitter>,
                                    std::shared_ptr<void>(lua::ownerOf(inner, 1), &engine.emitter));
                return 1;
            },
            [](Particles& engine, const Emitter& emitter) { engine.emitter = emitter; })
        .property("particles",
                  [](lua_State* inner) {
                      lua::push(inner, ParticleList{{lua::ownerOf(inner, 1), &lua::get<Particles>(inner, 1)}});
                      return 1;
                  })
        .property("maxParticleCount", &Particles::maxParticleCount)
        .property("initialParticleCount", &Particles::initialParticleCount)
        .property("blendFuncTargetMode",
                  [](const Particles& particles) { return static_cast<double>(particles.blendFuncTargetMode()); })
        .property("textureId",
                  [](lua_State* inner) {
                      pushTextureName(inner, lua::get<Particles>(inner, 1).texture());
                      return 1;
                  })
        // In milliseconds, 0 before it starts.
        .property("particleCreationTimestamp", [](const Particles& particles) {
            const auto made = particles.particleCreationTimestamp();
            return made ? static_cast<double>(made->time_since_epoch().count()) : 0.0;
        });
    lua::Class<ParticleList>(state, "particle_list")
        .metamethod("__index", particleAt)
        .metamethod("__len", [](lua_State* inner) {
            lua_pushinteger(inner,
                            static_cast<lua_Integer>(lua::get<ParticleList>(inner, 1).engine->particles().size()));
            return 1;
        });
}

// The properties of a particle engine: the emitter's fields, its picture and how many it starts with. Angles are
// given in degrees.
Particles::Properties particleProperties(lua_State* state, int index) {
    Particles::Properties properties;
    if (lua_isnoneornil(state, index))
        return properties;
    luaL_checktype(state, index, LUA_TTABLE);
    auto number = [&](const char* name, auto& into, auto convert) {
        if (lua_getfield(state, index, name) != LUA_TNIL)
            into = convert(luaL_checknumber(state, -1));
        lua_pop(state, 1);
    };
    const auto same = [](double value) { return value; };
    Emitter& emitter = properties.emitter;
    for (const auto& [name, member] : kEmitterNumbers)
        number(name, emitter.*member, same);
    number("frequency", emitter.frequency, frequency);
    number("angle", emitter.angle, degrees);
    number("angleVariation", emitter.angleVariation, degrees);
    for (const auto& [name, member] : kEmitterTimes)
        number(name, emitter.*member, [name](double time) { return emitterTime(time, name); });
    number("initialParticleCount", properties.initialParticleCount, [](double value) {
        return lua::checked<int>(value, "initialParticleCount", {0, kMostAtStart});
    });
    number("blendFuncTargetMode", properties.blendFuncTargetMode, targetFactor);
    if (lua_getfield(state, index, "image") == LUA_TSTRING)
        properties.image = lua_tostring(state, -1);
    lua_pop(state, 1);
    lua_getfield(state, index, "shape");
    emitter.shape = shapeOf(state, -1);
    lua_pop(state, 1);
    return properties;
}

// A failure to make a framebuffer is an error of the script's, while a bloom's arguments are answered with nil and
// what is wrong with them.
template <class T>
int pushOrRaise(lua_State* state, Result<T> made) {
    if (!made)
        return luaL_error(state, "%s", made.error().c_str());
    return pushMade(state, std::move(made));
}

void fillGaussianBlur(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        return pushOrRaise(state, GaussianBlur::create(pixelSize(state, 1), channels(state, 3), margin(state, 4)));
    });
}

// Tests its arguments one after the other, and tells the first that is wrong. A fraction of a pixel does not count,
// and a side that no framebuffer can have is an error.
int newBloom(lua_State* state) {
    const auto refuse = [state](Result<> refusal) { return pushMade(state, Result<Bloom>(failure(refusal))); };
    PixelSize size;
    for (const auto& [index, length] : {std::pair{1, &PixelSize::width}, {2, &PixelSize::height}}) {
        if (lua_type(state, index) != LUA_TNUMBER)
            return refuse(failure("Parameter #{} is not a number", index));
        const double wanted = lua_tonumber(state, index);
        if (const auto checked = Bloom::checkSide(index, wanted); !checked)
            return refuse(checked);
        size.*length = wanted > kWidestTarget ? kUnmade
                                              : lua::checked<int>(wanted, fmt::format("Parameter #{}", index),
                                                                  lua::pixels(kWidestTarget, 1));
    }
    double threshold = Bloom::kThreshold;
    if (!lua_isnoneornil(state, 3)) {
        if (lua_type(state, 3) != LUA_TNUMBER)
            return refuse(failure("Parameter #3 is not a number"));
        threshold = lua_tonumber(state, 3);
        if (const auto checked = Bloom::checkThreshold(threshold); !checked)
            return refuse(checked);
    }
    return pushOrRaise(state, Bloom::create(size, threshold));
}

void fillBloom(lua::Table& module) {
    module.function("new", newBloom);
}

void fillMotionBlur(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        return pushMade(state, MotionBlur::create(pixelSize(state, 1), channels(state, 3), margin(state, 4)));
    });
}

void fillPlane(lua::Table& module) {
    module.function("new", newPlane);
}

void fillPageCurl(lua::Table& module) {
    module.function("new", newPageCurl);
}

void fillParticles(lua::Table& module) {
    module
        .function("new",
                  [](lua_State* state) {
                      const int pushed = pushMade(state, Particles::create(particleProperties(state, 1)));
                      if (pushed == 1)
                          keepGivenShape(state, 1, lua_gettop(state));
                      return pushed;
                  })
        // Each gives the point as two numbers, as any shape of an emitter may, so that either can be one.
        .function("circle",
                  [](lua_State* state) {
                      const Point point =
                          circle({luaL_checknumber(state, 1), luaL_checknumber(state, 2)}, luaL_checknumber(state, 3));
                      return detail::pushArguments(state, point);
                  })
        .function("line", [](lua_State* state) {
            const Point point = line({luaL_checknumber(state, 1), luaL_checknumber(state, 2)},
                                     luaL_checknumber(state, 3), luaL_checknumber(state, 4));
            return detail::pushArguments(state, point);
        });
}

void fillMaskedImage(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const scene::ImageSource source = imageArgument(state, 1);
        if (lua_isstring(state, 4) && lua_tostring(state, 4) == std::string_view("image"))
            lua::push(state, makeMaskedImage(source, textureOfNode(state, 2)));
        else
            lua::push(state, makeMaskedImage(source, imageArgument(state, 2)));
        return 1;
    });
}

void fillImageCropped(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, makeImageCropped(imageArgument(state, 1),
                                          Size{luaL_checknumber(state, 2), luaL_checknumber(state, 3)},
                                          luaL_optnumber(state, 5, 0)));
        return 1;
    });
}

void fillImageMirrorOld(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        if (const auto* bitmap = static_cast<host::Bitmap*>(lua::toObject(state, 1, lua::typeOf<host::Bitmap>)))
            lua::push(state, makeImageMirrorOld(*bitmap));
        else
            // A name that is not found is shown in a label.
            lua::push(state, makeImageMirrorOld(layoutText(state, 1)));
        return 1;
    });
}

void fillMesh(lua::Table& module) {
    content::logModelProgram();
    module.function("new", [](lua_State* state) {
        auto made = Mesh::create(luaL_checkstring(state, 1));
        if (!made)
            return raiseError(state, made.error());
        lua::push(state, *made);
        return 1;
    });
}

void fillVideo(lua::Table& module) {
    module.function("new", [](const std::string& source) { return Video::create(source); });
}

// The older form: no streams, and it wipes what was drawn before it.
void fillOlderVideo(lua::Table& module) {
    module.function("new", [](const std::string& source) { return Video::create(source, Video::Form::older); });
}

} // namespace

void bindContent(lua_State* state) {
    bindEffects(state);
    auto cropped = nodeClass<ImageCropped, scene::Quad>(state, "image_cropped");
    for (const auto& [name, member] : {std::pair{"cropwidth", &ImageCropped::cropwidth},
                                       {"cropheight", &ImageCropped::cropheight},
                                       {"cropoffsety", &ImageCropped::cropoffsety}})
        plain(cropped, name, member);
    auto masked = nodeClass<MaskedImage, scene::Image>(state, "masked_image");
    masked.property("mask_texture_id", [](lua_State* inner) {
        pushTextureName(inner, lua::get<MaskedImage>(inner, 1).mask());
        return 1;
    });
    auto mesh = nodeClass<Mesh, scene::Node>(state, "mesh");
    textureId(mesh, [](const Mesh& shown) { return shown.texture(); });
    mesh.property("model",
                  [](lua_State* inner) {
                      auto& node = lua::get<Mesh>(inner, 1);
                      lua::push(inner, std::shared_ptr<scene::Model>(lua::ownerOf(inner, 1), &node.model()));
                      return 1;
                  })
        // The record of its model file, made once when it is first asked for.
        .property("mesh", [](lua_State* inner) {
            lua::pushFields(inner, 1, true);
            if (lua_getfield(inner, -1, "mesh") == LUA_TNIL) {
                lua_pop(inner, 1);
                pushLoadedMesh(inner, lua::get<Mesh>(inner, 1).mesh);
                lua_pushvalue(inner, -1);
                lua_setfield(inner, -3, "mesh");
            }
            return 1;
        });
    nodeClass<Video, scene::Quad>(state, "video").method("play", &Video::play).method("stop", &Video::stop);

    addModule(state, "gaussian_blur", fillGaussianBlur);
    addModule(state, "bloom", fillBloom);
    addModule(state, "motion_blur", fillMotionBlur);
    addModule(state, "plane", fillPlane);
    addModule(state, "pagecurl", fillPageCurl);
    addModule(state, "particles", fillParticles);
    addModule(state, "masked_image", fillMaskedImage);
    addModule(state, "image_cropped", fillImageCropped);
    addModule(state, "image_mirror_old", fillImageMirrorOld);
    addModule(state, "mesh", fillMesh);
    addModule(state, "video", fillVideo);
    addModule(state, "video_", fillOlderVideo);
}

} // namespace vosa::script
