// The sphere model's vertices, as the quadric draws them, with a colour of
// its own given to every vertex.
#pragma once

namespace render {

struct Rgb;

// The very calls gluSphere makes for a quadric filled, with smooth normals
// pointing outside and texture coordinates: one quad strip a stack, the
// same normals, texture coordinates and vertices in the same order, computed
// as it computes them. When `colour` is given, each strip sets it first, so
// a display list keeps it with every vertex rather than as a change of the
// current colour.
void emitSphere(double radius, int slices, int stacks, const Rgb* colour);

}  // namespace render
