// The sphere model, vertex for vertex as the quadric makes it: its sines and
// cosines taken in double (not the float overloads) from angles kept in
// float, the radius applied in double, the other products in float, so
// that a display list compiled from here holds the same values.
#include "render/sphere_model.h"

#include <GL/gl.h>

#include <cmath>

#include "render/piece_appearance.h"

namespace render {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMostSlices = 240;

}  // namespace

void emitSphere(double radius, int slices, int stacks, const Rgb* colour) {
  if (slices >= kMostSlices) slices = kMostSlices - 1;
  if (stacks >= kMostSlices) stacks = kMostSlices - 1;
  if (slices < 2 || stacks < 1 || radius < 0.0) return;
  // Around the axis (a) and from pole to pole (b); 1 for the vertices, 2
  // for their normals.
  float sin1a[kMostSlices], cos1a[kMostSlices], sin1b[kMostSlices], cos1b[kMostSlices];
  float sin2b[kMostSlices], cos2b[kMostSlices];
  for (int i = 0; i < slices; ++i) {
    const float angle = static_cast<float>(2 * kPi * i / slices);
    sin1a[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
    cos1a[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
  }
  for (int j = 0; j <= stacks; ++j) {
    const float angle = static_cast<float>(kPi * j / stacks);
    sin2b[j] = static_cast<float>(std::sin(static_cast<double>(angle)));
    cos2b[j] = static_cast<float>(std::cos(static_cast<double>(angle)));
    sin1b[j] = static_cast<float>(radius * std::sin(static_cast<double>(angle)));
    cos1b[j] = static_cast<float>(radius * std::cos(static_cast<double>(angle)));
  }
  // The poles come to a point.
  sin1b[0] = 0;
  sin1b[stacks] = 0;
  sin1a[slices] = sin1a[0];
  cos1a[slices] = cos1a[0];
  for (int j = 0; j < stacks; ++j) {
    const float zLow = cos1b[j], zHigh = cos1b[j + 1];
    const float ringLow = sin1b[j], ringHigh = sin1b[j + 1];
    glBegin(GL_QUAD_STRIP);
    if (colour != nullptr) glColor3f(colour->r, colour->g, colour->b);
    for (int i = 0; i <= slices; ++i) {
      const float s = 1 - static_cast<float>(i) / static_cast<float>(slices);
      glNormal3f(sin1a[i] * sin2b[j + 1], cos1a[i] * sin2b[j + 1], cos2b[j + 1]);
      glTexCoord2f(s, 1 - static_cast<float>(j + 1) / static_cast<float>(stacks));
      glVertex3f(ringHigh * sin1a[i], ringHigh * cos1a[i], zHigh);
      glNormal3f(sin1a[i] * sin2b[j], cos1a[i] * sin2b[j], cos2b[j]);
      glTexCoord2f(s, 1 - static_cast<float>(j) / static_cast<float>(stacks));
      glVertex3f(ringLow * sin1a[i], ringLow * cos1a[i], zLow);
    }
    glEnd();
  }
}

}  // namespace render
