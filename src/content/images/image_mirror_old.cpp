#include "content/images/image_mirror_old.h"

#include "base/rates.h"
#include "content/files.h"
#include "content/images/picture_shader.h"
#include "scene/gl/texture.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/rectangle.h"

namespace vosa::content {
namespace {

using rates::kLargestReflectedSide;
// Its construction has no check before the picture is read.
constexpr scene::ImageChecks kChecks{
    .started = {}, .complaints = {.found = "2", .uploaded = "3"}, .setUp = "4", .sized = "5"};

constinit const scene::ShaderSource kReflection = pictureShader(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform float u_alpha;
    varying vec2 v_tex_coordinate;
    void main() {
        float row = 1.0 - v_tex_coordinate.y;
        float strength = row / 1.05;
        gl_FragColor = texture2D(u_texture, vec2(v_tex_coordinate.x, row)) * (u_alpha * strength * strength * strength);
    })");

class Reflection final : public scene::Image {
public:
    explicit Reflection(const host::Bitmap& picture) : Image(picture, kChecks) {}

    void unload() override {
        if (texture())
            host::log("unload: {}\t{}", identifier, texture()->name());
        Image::unload();
    }

private:
    void paintPicture(const scene::Texture& texture) const override {
        const scene::Program& program = useProgram(kReflection);
        texture.bind();
        program.set("u_alpha", absolutealpha());
        scene::drawQuad(program);
    }
};

} // namespace

std::shared_ptr<scene::Node> makeImageMirrorOld(const host::Bitmap& picture) {
    if (std::max(picture.width(), picture.height()) <= kLargestReflectedSide)
        return scene::make<Reflection>(picture);
    host::logError("ERROR: image bitmap larger than allowed: {}x{}", picture.width(), picture.height());
    return scene::make<scene::Rectangle>(scene::screenSize(), scene::kMissingGrey);
}

std::shared_ptr<scene::Node> makeImageMirrorOld(const std::string& source) {
    // A picture larger than a reflection may be is refused by its header, before it is decoded.
    const auto encoded = readContentFile(source);
    if (encoded) {
        if (const auto size = host::Bitmap::sizeOf(*encoded);
            size && std::max(size->width, size->height) > kLargestReflectedSide) {
            host::logError("ERROR: image bitmap larger than allowed: {}x{}", size->width, size->height);
            return scene::make<scene::Rectangle>(scene::screenSize(), scene::kMissingGrey);
        }
    }
    const auto picture = encoded.and_then(host::Bitmap::newFromData);
    if (!picture)
        return scene::make<scene::Label>("could not load image " + source, 10,
                                         host::systemFont("serif").value_or(host::defaultFont()), Color{1, 0, 0});
    auto node = makeImageMirrorOld(*picture);
    node->identifier = fmt::format("image({})", source);
    return node;
}

} // namespace vosa::content
