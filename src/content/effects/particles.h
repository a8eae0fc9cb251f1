#pragma once

#include "base/callback.h"
#include "base/time.h"
#include "scene/gl/texture.h"
#include "scene/matrix.h"

#include <numbers>
#include <optional>

namespace vosa::content {

// Where a particle is born: a random point on a circle, or on a line at right angles to the angle.
Point circle(Point centre, double radius, double angle = 0);
Point line(Point centre, double halflength, double angle);

// It is read at each birth, so it may be moved and tuned while it runs. Angles are in radians, from +x towards +y.
struct Emitter {
    double frequency = 380; // a second
    double x = 0;
    double y = 0;
    double angle = 0;
    double angleVariation = std::numbers::pi / 6; // the spread's full width
    double radius = 0.1;
    Callback<Point(Point centre, double radius, double angle)> shape = &circle;
    double size = 30;     // in pixels
    double speed = 0.005; // for each `update`, however long ago the last one was
    double speedVariation = 0.001;
    Duration lifespan = 1000ms;
    Duration fadeoutTime = 300ms;
};

// A stream of textured points. Its owner starts it once, and updates and draws it in every frame.
class Particles {
public:
    struct Properties {
        std::string image; // an asset
        Emitter emitter;
        int initialParticleCount = 0;
        GLenum blendFuncTargetMode = GL_ONE_MINUS_SRC_ALPHA; // GL_ONE adds them up
    };

    struct Particle {
        Point position;
        Point velocity;
        Timestamp birthTimestamp;
        Duration lifespan;
        Duration fadeoutTime;
        double size = 0;
        double alpha = 1;
    };

    static Result<Particles> create(const Properties& properties);

    void start();
    void update();

    // The matrix goes all the way from the emitter's units to clip space.
    void draw(const scene::Matrix& modelView);

    // Oldest first.
    const std::vector<Particle>& particles() const { return particles_; }

    // How many particles the attribute buffer holds: 100 at first, and a fifth more than are alive when they outgrow
    // it.
    std::size_t maxParticleCount() const { return maxParticleCount_; }

    int initialParticleCount() const { return initialParticleCount_; }
    GLenum blendFuncTargetMode() const { return blendFuncTargetMode_; }
    const std::shared_ptr<scene::Texture>& texture() const { return texture_; }
    // When the latest particles were made, or none before `start`.
    std::optional<Timestamp> particleCreationTimestamp() const { return particleCreationTimestamp_; }

    Emitter emitter;

private:
    struct ParticleData {
        float x, y, size, alpha;
    };

    Particles(const Properties& properties, std::shared_ptr<scene::Texture> texture);

    void emit(double count, Timestamp now);

    int initialParticleCount_;
    GLenum blendFuncTargetMode_;
    std::shared_ptr<scene::Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<ParticleData> particleData_; // kept, so that a steady stream draws without allocating
    std::optional<Timestamp> particleCreationTimestamp_;
    std::size_t maxParticleCount_ = 100;
};

} // namespace vosa::content
