// The sphere model against the quadric it stands in for. This program defines
// the few OpenGL calls a filled quadric sphere makes, so that both the GLU
// library's gluSphere and emitSphere call these and every call is recorded
// with its exact values; no OpenGL context is made.
#include "render/sphere_model.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Call {
  char what;
  GLfloat values[3];
};

std::vector<Call> gCalls;

void record(char what, GLfloat a, GLfloat b, GLfloat c) { gCalls.push_back({what, {a, b, c}}); }

}  // namespace

extern "C" {
void glBegin(GLenum mode) { record('B', static_cast<GLfloat>(mode), 0, 0); }
void glEnd() { record('E', 0, 0, 0); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { record('N', x, y, z); }
void glTexCoord2f(GLfloat s, GLfloat t) { record('T', s, t, 0); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record('V', x, y, z); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record('C', r, g, b); }
}

namespace {

std::vector<Call> quadricSphere(double radius, int slices, int stacks) {
  GLUquadric* quadric = gluNewQuadric();
  gluQuadricDrawStyle(quadric, GLU_FILL);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  gluQuadricOrientation(quadric, GLU_OUTSIDE);
  gluQuadricTexture(quadric, GL_TRUE);
  gCalls.clear();
  gluSphere(quadric, radius, slices, stacks);
  gluDeleteQuadric(quadric);
  return gCalls;
}

std::vector<Call> ourSphere(double radius, int slices, int stacks) {
  gCalls.clear();
  render::emitSphere(radius, slices, stacks, nullptr);
  return gCalls;
}

// The first call at which the two differ in kind or in any bit of a value,
// or -1.
long firstDifference(const std::vector<Call>& a, const std::vector<Call>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].what != b[i].what || std::memcmp(a[i].values, b[i].values, sizeof a[i].values) != 0) {
      return static_cast<long>(i);
    }
  }
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST(SphereModel, MakesTheQuadricsCallsBitForBit) {
  // The piece's sphere first, then shapes whose angles and radii round
  // otherwise: a single-precision sine or cosine, or the radius applied in
  // single precision, moves some vertex by a unit in the last place.
  const struct {
    double radius;
    int slices, stacks;
  } shapes[] = {{3.0, 8, 8}, {1.0, 3, 2}, {2.5, 17, 11}, {0.7, 32, 24}, {10.0, 239, 100}};
  for (const auto& shape : shapes) {
    const std::vector<Call> theirs = quadricSphere(shape.radius, shape.slices, shape.stacks);
    const std::vector<Call> ours = ourSphere(shape.radius, shape.slices, shape.stacks);
    ASSERT_EQ(theirs.size(), static_cast<size_t>(shape.stacks * (2 + 6 * (shape.slices + 1))));
    EXPECT_EQ(firstDifference(theirs, ours), -1)
        << "radius " << shape.radius << ", " << shape.slices << " by " << shape.stacks;
  }
}

}  // namespace
