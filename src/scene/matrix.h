#pragma once

#include <glm/mat4x4.hpp>

#include <array>

// Column-major 4x4 matrices. The transforms multiply on the right, in place, and angles are in radians.
namespace vosa::scene {

using Matrix = glm::dmat4;

// The form that a shader takes.
using Mat4 = glm::mat4;

inline Matrix identity() {
    return Matrix(1);
}

Matrix fromRows(const std::array<glm::dvec4, 4>& rows);
Matrix createProjection(double right, double top, double near, double far);
Matrix createOrthographicProjection(double left, double right, double bottom, double top, double near, double far);
Matrix createWeirdProjection(double width, double height, double eye, double near, double far);

void translate(Matrix& matrix, double x, double y, double z);
void scale(Matrix& matrix, double x, double y, double z);
void transpose(Matrix& matrix);

// Counter-clockwise about z, but clockwise about x and y.
void rotateX(Matrix& matrix, double angle);
void rotateY(Matrix& matrix, double angle);
void rotateZ(Matrix& matrix, double angle);

void printMatrix(const Matrix& matrix);

} // namespace vosa::scene
