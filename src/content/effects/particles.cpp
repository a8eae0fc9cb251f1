#include "content/effects/particles.h"

#include "base/rates.h"
#include "content/effects/passes.h"
#include "content/vertex_arrays.h"
#include "host/runtime.h"

namespace vosa::content {
namespace {

constinit const scene::ShaderSource kSprites{
    .vertex = R"(
    attribute vec2 a_position;
    attribute float a_size, a_alpha;
    uniform mat4 u_model_view_projection;
    varying float v_alpha;
    void main() {
        v_alpha = a_alpha;
        gl_PointSize = a_size;
        gl_Position = u_model_view_projection * vec4(a_position, 0.0, 1.0);
    })",
    .fragment = R"(
    precision mediump float;
    uniform sampler2D u_texture;
    varying float v_alpha;
    void main() {
        vec4 color = texture2D(u_texture, gl_PointCoord);
        gl_FragColor = vec4(color.rgb * v_alpha, color.a);
    })",
    .attributes = {"a_position", "a_size", "a_alpha"},
    .uniforms = {"u_texture", "u_model_view_projection"},
};

Point towards(double angle, double length) {
    return {length * std::cos(angle), length * std::sin(angle)};
}

double around(double middle, double spread) {
    return middle + host::sys().random() * spread - spread / 2;
}

} // namespace

Point circle(Point centre, double radius, double) {
    return centre + towards(2 * std::numbers::pi * host::sys().random(), radius);
}

Point line(Point centre, double halflength, double angle) {
    return centre + Point{-std::sin(angle), std::cos(angle)} * around(0, 2 * halflength);
}

Result<Particles> Particles::create(const Properties& properties) {
    if (properties.image.empty())
        return failure("Texture has not been specified");
    const auto bitmap = host::loadBitmap(properties.image);
    if (!bitmap)
        return failure("Could not load bitmap: '{}'", properties.image);
    return Particles(properties, scene::createTexture(*bitmap, properties.image));
}

Particles::Particles(const Properties& properties, std::shared_ptr<scene::Texture> texture)
    : emitter(properties.emitter), initialParticleCount_(properties.initialParticleCount),
      blendFuncTargetMode_(properties.blendFuncTargetMode), texture_(std::move(texture)) {}

void Particles::start() {
    emit(initialParticleCount_, host::timestamp());
}

void Particles::emit(double count, Timestamp now) {
    particleCreationTimestamp_ = now;
    for (int made = 0; made < count && particles_.size() < rates::kMostParticles; ++made) {
        const Point position = emitter.shape({emitter.x, emitter.y}, emitter.radius, emitter.angle);
        const double direction = around(emitter.angle, emitter.angleVariation);
        const double speed = around(emitter.speed, emitter.speedVariation);
        particles_.push_back(
            {position, towards(direction, speed), now, emitter.lifespan, emitter.fadeoutTime, emitter.size});
    }
}

void Particles::update() {
    if (!particleCreationTimestamp_)
        return;
    const Timestamp now = host::timestamp();
    std::erase_if(particles_,
                  [now](const Particle& particle) { return now - particle.birthTimestamp > particle.lifespan; });
    for (Particle& particle : particles_) {
        const Duration left = particle.lifespan - (now - particle.birthTimestamp);
        particle.position = particle.position + particle.velocity;
        particle.alpha = left < particle.fadeoutTime ? left / particle.fadeoutTime : 1;
    }

    // After a long rest, only those are made up for that would still be alive.
    const Duration waited = now - *particleCreationTimestamp_;
    const auto bornIn = [this](Duration time) { return time.count() * emitter.frequency / 1000; };
    if (bornIn(waited) > 1)
        emit(std::floor(std::max(bornIn(std::min(waited, emitter.lifespan)), 1.0) + 0.5), now);
}

void Particles::draw(const scene::Matrix& modelView) {
    if (particles_.size() > maxParticleCount_) {
        maxParticleCount_ = particles_.size() * 6 / 5;
        particleData_.reserve(maxParticleCount_);
    }
    particleData_.clear();
    for (const Particle& particle : particles_)
        particleData_.push_back({static_cast<float>(particle.position.x), static_cast<float>(particle.position.y),
                                 static_cast<float>(particle.size), static_cast<float>(particle.alpha)});

    const scene::Program& program = useProgram(kSprites);
    program.set("u_model_view_projection", modelView);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, blendFuncTargetMode_);
    texture_->bind();
    const VertexArrays arrays(program, particleData_.data(), {{"a_position", 2}, {"a_size", 1}, {"a_alpha", 1}});
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particleData_.size()));
    scene::setBlending(true);
}

} // namespace vosa::content
