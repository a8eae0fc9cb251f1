#pragma once

#include <box2d/b2_math.h>

#include <vector>

namespace vosa::physics {

struct RopeDef {
    std::vector<b2Vec2> vertices;
    int count = 0;
    std::vector<float> masses; // A vertex without mass is pinned.
    b2Vec2 gravity{0, 0};
    float damping = 0.1F;
    float k2 = 0.9F; // How much of a stretch one pass takes back.
    float k3 = 0.1F; // The same for a bend.
};

// A string of point masses that belongs to no world. A step lets them fly, moves them back towards their rest lengths
// and angles, and takes the velocities from where they ended up. (The engine's own rope does not show its vertices.)
class Rope {
public:
    void initialize(const RopeDef& def);
    void step(float seconds, int iterations);

    // Sets the rest angle of every bend.
    void setAngle(float angle);

    int vertexCount() const { return static_cast<int>(points_.size()); }
    std::vector<b2Vec2> vertices() const;

private:
    struct Point {
        b2Vec2 position;
        b2Vec2 previous{0, 0};
        b2Vec2 velocity{0, 0};
        float inverseMass = 0;
        float restLength = 0; // To the point before.
        float restAngle = 0;  // Between the links on either side.
    };

    void relaxStretch();
    void relaxBend();

    std::vector<Point> points_;
    b2Vec2 gravity_{0, 0};
    float damping_ = 0;
    float stretchStiffness_ = 0;
    float bendStiffness_ = 0;
};

} // namespace vosa::physics
