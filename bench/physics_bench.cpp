// One fixed physics step of a driving scene: a car circling among 50 static boxes, through our physics layer,
// against the same bodies in a bare Bullet world stepped in the same loop. `ratio_vs_bullet` is ours over
// bare.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "physics/physics_world.hpp"
#include "physics/vehicle_rig.hpp"

namespace {

using namespace tarmac;
using namespace tarmac::physics;

constexpr float kStep = 0.02f;
constexpr int kBoxes = 50;
/// Both cars hold about this speed on a half-lock circle, clear of the boxes.
constexpr float kCruiseKmh = 20;
constexpr float kSteer = 0.5f;

/// Boxes on a grid well outside the car's circle.
Vec3 boxPosition(int i) {
    return {40.0f + 6.0f * float(i % 10), 1, -15.0f + 6.0f * float(i / 10)};
}

struct TarmacScene {
    PhysicsWorld world;
    std::unique_ptr<VehicleRig> car;

    TarmacScene() {
        BodyDesc ground;
        ground.shape = Plane{};
        world.createBody(ground);
        for (int i = 0; i < kBoxes; ++i) {
            BodyDesc box;
            box.shape = Box{{1, 1, 1}};
            box.position = boxPosition(i);
            world.createBody(box);
        }
        VehicleDesc desc;
        desc.position = {0, 1, 0};
        car = std::make_unique<VehicleRig>(world, desc);
    }

    void step() {
        car->setInput({car->speedKmh() < kCruiseKmh ? 0.3f : 0.0f, 0, kSteer, false});
        world.step(kStep);
        benchmark::DoNotOptimize(world.drainEvents().data());
    }
};

/// The same bodies built directly on Bullet, with its own ray-cast vehicle and tyre friction.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape planeShape{{0, 1, 0}, 0};
    btBoxShape boxShape{{1, 1, 1}};
    btBoxShape chassisShape{{0.9f, 0.45f, 2.1f}};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;

    BareScene() {
        world.setGravity({0, -9.81f, 0});
        addStatic(&planeShape, {0, 0, 0});
        for (int i = 0; i < kBoxes; ++i) {
            Vec3 p = boxPosition(i);
            addStatic(&boxShape, {p.x, p.y, -p.z});
        }
        btVector3 inertia;
        chassisShape.calculateLocalInertia(1200, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &chassisShape, inertia);
        info.m_startWorldTransform.setOrigin({0, 1, 0});
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* chassis = bodies.back().get();
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis);
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        const std::array<btVector3, 4> mounts{
            {{-0.8f, -0.25f, -1.3f}, {0.8f, -0.25f, -1.3f}, {-0.8f, -0.25f, 1.3f}, {0.8f, -0.25f, 1.3f}}};
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->addWheel(mounts[i], {0, -1, 0}, {1, 0, 0}, 0.35f, 0.34f, tuning, i < 2);
            w.m_suspensionStiffness = 30;
            w.m_wheelsDampingCompression = 3.5f;
            w.m_wheelsDampingRelaxation = 4.5f;
            w.m_frictionSlip = 2.4f;
            w.m_rollInfluence = 0.2f;
            w.m_maxSuspensionForce = 1e6f;
        }
        world.addAction(vehicle.get());
    }

    ~BareScene() {
        world.removeAction(vehicle.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    void addStatic(btCollisionShape* shape, btVector3 at) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }

    void step() {
        float force = std::abs(vehicle->getCurrentSpeedKmHour()) < kCruiseKmh ? 0.3f * 5000 * 0.5f : 0;
        vehicle->applyEngineForce(force, 2);
        vehicle->applyEngineForce(force, 3);
        vehicle->setSteeringValue(-kSteer * 30 * SIMD_RADS_PER_DEG, 0);
        vehicle->setSteeringValue(-kSteer * 30 * SIMD_RADS_PER_DEG, 1);
        world.stepSimulation(kStep, 0);
    }
};

template <class Scene>
double timedStep(Scene& scene) {
    auto start = std::chrono::steady_clock::now();
    scene.step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_PhysicsStep(benchmark::State& state) {
    TarmacScene ours;
    BareScene bare;
    // Settle both cars onto their circles before timing.
    for (int i = 0; i < 200; ++i) {
        ours.step();
        bare.step();
    }
    double oursUs = 0, bareUs = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        // Alternate which goes first, so neither always runs on a warmer cache.
        if (oursFirst) {
            oursUs += timedStep(ours);
            bareUs += timedStep(bare);
        } else {
            bareUs += timedStep(bare);
            oursUs += timedStep(ours);
        }
        oursFirst = !oursFirst;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["tarmac_us"] = oursUs / n;
    state.counters["bullet_us"] = bareUs / n;
    state.counters["ratio_vs_bullet"] = oursUs / bareUs;
}
BENCHMARK(BM_PhysicsStep)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
