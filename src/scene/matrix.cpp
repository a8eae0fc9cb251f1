/*
 * Builds double-precision matrices with GLM and changes them in place. Since translate, scale and
 * the rotations multiply on the right, the last one called acts on a point first: translate by 10,
 * then scale by 2, takes x = 1 to 12. The projections return a new matrix instead.
 */
#include "scene/matrix.h"

#include "host/log.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace vosa::scene {

Matrix fromRows(const std::array<glm::dvec4, 4>& rows) {
    // GLM's constructor takes columns, so the rows go in as columns and are then transposed into
    // place.
    return glm::transpose(Matrix(rows[0], rows[1], rows[2], rows[3]));
}

Matrix createProjection(double right, double top, double near, double far) {
    return glm::frustum(-right, right, -top, top, near, far);
}

Matrix createOrthographicProjection(double left, double right, double bottom, double top, double near, double far) {
    return glm::ortho(left, right, bottom, top, near, far);
}

Matrix createWeirdProjection(double width, double height, double eye, double near, double far) {
    const double toNear = eye - near;
    const double toFar = eye - far;
    const double depth = -(toFar + toNear) / (toFar - toNear);
    // The last row makes w = eye - z, so the plane z = 0 spans exactly width by height: x = width
    // / 2 gives eye / eye = 1. near and far must differ, or depth divides by zero.
    return fromRows({{{2 * eye / width, 0, 0, 0}, {0, 2 * eye / height, 0, 0}, {0, 0, 0, depth}, {0, 0, -1, eye}}});
}

void translate(Matrix& matrix, double x, double y, double z) {
    matrix = glm::translate(matrix, {x, y, z});
}

void scale(Matrix& matrix, double x, double y, double z) {
    matrix = glm::scale(matrix, {x, y, z});
}

void transpose(Matrix& matrix) {
    matrix = glm::transpose(matrix);
}

void rotateX(Matrix& matrix, double angle) {
    matrix = glm::rotate(matrix, -angle, {1, 0, 0});
}

void rotateY(Matrix& matrix, double angle) {
    matrix = glm::rotate(matrix, -angle, {0, 1, 0});
}

void rotateZ(Matrix& matrix, double angle) {
    matrix = glm::rotate(matrix, angle, {0, 0, 1});
}

void printMatrix(const Matrix& matrix) {
    for (int row = 0; row < 4; ++row)
        host::log("{:8.8f} {:8.8f} {:8.8f} {:8.8f}", matrix[0][row], matrix[1][row], matrix[2][row], matrix[3][row]);
}

} // namespace vosa::scene
