#pragma once
/// Checking a body description and building its Bullet shape.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "physics/body_desc.hpp"

namespace tarmac::physics {

/// Throws std::invalid_argument naming the body's tag and the field at fault.
void validateBodyDesc(const BodyDesc& desc);

/// A mesh keeps its triangles in `mesh`, which must outlive the shape.
std::unique_ptr<btCollisionShape> makeShape(const Shape& shape, std::unique_ptr<btTriangleMesh>& mesh);

}  // namespace tarmac::physics
