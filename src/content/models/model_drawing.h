#pragma once

#include "scene/gl/model.h"
#include "scene/gl/program.h"
#include "scene/matrix.h"

namespace vosa::content {

struct ModelLook {
    scene::Matrix toClipSpace;
    bool textured = false; // with the 2D texture on unit 0; or else grey, and lit from the front
    double alpha = 1;
    bool drawBackside = false;
};

// The program that models are drawn with, built at its first use.
const scene::Program& modelProgram();

// Builds that program unless it is there, and logs its number, as each module of model nodes does when it is loaded.
void logModelProgram();

// Draws with the depth test, which the next node switches off again.
void drawModel(const scene::Model& model, const ModelLook& look);

} // namespace vosa::content
