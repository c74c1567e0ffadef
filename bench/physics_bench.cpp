// One fixed physics step of a driving scene: a car circling among static boxes (50 or 200) or beside 40
// kinematic traffic cars, three ways in the same loop: through our physics layer, as the same bodies in a
// bare Bullet world, and as the game runs it (scene objects with parts, an engine frame, the bridge). The
// counters give microseconds per step of each and the ratios between them.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "host/physics_parts.hpp"
#include "host/vehicle.hpp"
#include "physics/engine_bridge.hpp"
#include "physics/physics_world.hpp"
#include "physics/vehicle_rig.hpp"
#include "tests/support/headless_services.hpp"
#ifdef TARMAC_SLIDE_EFFECTS
#include "frontend/effects/slide_effects.hpp"
#endif

namespace {

using namespace tarmac;
using namespace tarmac::physics;

constexpr float kStep = 0.02f;
/// Both cars hold about this speed on a half-lock circle, clear of the boxes and the traffic.
constexpr float kCruiseKmh = 20;
constexpr float kSteer = 0.5f;
/// Traffic drives along +z at this speed, wrapping round a 200 m stretch.
constexpr float kTrafficSpeed = 20;
constexpr float kTrafficLoop = 200;
const Vec3 kTrafficHalf{0.9f, 0.75f, 2.1f};

/// What a scene holds besides the ground and the driven car.
struct Layout {
    int boxes = 0;
    int traffic = 0;
};

/// Boxes on a grid well outside the car's circle, ten to a row.
Vec3 boxPosition(int i) {
    return {40.0f + 6.0f * float(i % 10), 1, -15.0f + 6.0f * float(i / 10)};
}

/// Traffic in four lanes left of the car's circle, spaced along the loop; where car i is after `steps`.
Vec3 trafficPosition(int i, int count, long steps) {
    int lanes = 4;
    int perLane = (count + lanes - 1) / lanes;
    float start = kTrafficLoop * float(i / lanes) / float(perLane);
    float z = std::fmod(start + kTrafficSpeed * kStep * float(steps), kTrafficLoop) - kTrafficLoop / 2;
    return {-30.0f - 4.0f * float(i % lanes), kTrafficHalf.y, z};
}

/// The car's throttle: enough to hold the cruise on its circle.
float cruiseThrottle(float speedKmh) {
    return speedKmh < kCruiseKmh ? 0.3f : 0.0f;
}

struct TarmacScene {
    Layout layout;
    PhysicsWorld world;
    std::unique_ptr<VehicleRig> car;
    std::vector<BodyId> traffic;
    long steps = 0;

    explicit TarmacScene(Layout l) : layout(l) {
        BodyDesc ground;
        ground.shape = Plane{};
        world.createBody(ground);
        for (int i = 0; i < layout.boxes; ++i) {
            BodyDesc box;
            box.shape = Box{{1, 1, 1}};
            box.position = boxPosition(i);
            world.createBody(box);
        }
        for (int i = 0; i < layout.traffic; ++i) {
            BodyDesc van;
            van.shape = Box{kTrafficHalf};
            van.motion = Motion::Kinematic;
            van.position = trafficPosition(i, layout.traffic, 0);
            traffic.push_back(world.createBody(van));
        }
        VehicleDesc desc;
        desc.position = {0, 1, 0};
        car = std::make_unique<VehicleRig>(world, desc);
    }

    void step() {
        ++steps;
        for (int i = 0; i < layout.traffic; ++i)
            world.setTransform(traffic[std::size_t(i)], trafficPosition(i, layout.traffic, steps), {});
        car->setInput({cruiseThrottle(car->speedKmh()), 0, kSteer, false});
        world.step(kStep);
        benchmark::DoNotOptimize(world.drainEvents().data());
    }
};

/// The same bodies built directly on Bullet, with its own ray-cast vehicle and tyre friction.
struct BareScene {
    Layout layout;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape planeShape{{0, 1, 0}, 0};
    btBoxShape boxShape{{1, 1, 1}};
    btBoxShape vanShape{{kTrafficHalf.x, kTrafficHalf.y, kTrafficHalf.z}};
    btBoxShape chassisShape{{0.9f, 0.45f, 2.1f}};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<btRigidBody*> traffic;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    long steps = 0;

    explicit BareScene(Layout l) : layout(l) {
        world.setGravity({0, -9.81f, 0});
        addStatic(&planeShape, {0, 0, 0});
        for (int i = 0; i < layout.boxes; ++i) {
            Vec3 p = boxPosition(i);
            addStatic(&boxShape, {p.x, p.y, -p.z});
        }
        for (int i = 0; i < layout.traffic; ++i) {
            Vec3 p = trafficPosition(i, layout.traffic, 0);
            motions.push_back(
                std::make_unique<btDefaultMotionState>(btTransform({0, 0, 0, 1}, {p.x, p.y, -p.z})));
            btRigidBody::btRigidBodyConstructionInfo info(0, motions.back().get(), &vanShape);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* van = bodies.back().get();
            van->setCollisionFlags(van->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            van->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(van);
            traffic.push_back(van);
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
        ++steps;
        for (int i = 0; i < layout.traffic; ++i) {
            Vec3 p = trafficPosition(i, layout.traffic, steps);
            motions[std::size_t(i)]->setWorldTransform(btTransform({0, 0, 0, 1}, {p.x, p.y, -p.z}));
        }
        float force = cruiseThrottle(std::abs(vehicle->getCurrentSpeedKmHour())) * 5000 * 0.5f;
        vehicle->applyEngineForce(force, 2);
        vehicle->applyEngineForce(force, 3);
        vehicle->setSteeringValue(-kSteer * 30 * SIMD_RADS_PER_DEG, 0);
        vehicle->setSteeringValue(-kSteer * 30 * SIMD_RADS_PER_DEG, 1);
        world.stepSimulation(kStep, 0);
    }
};

/// The same scene as the game runs it: objects with collider and car-rig parts in a headless engine, the
/// bridge stepping them in the engine's fixed steps, traffic moved by its objects' transforms.
class GameScene {
public:
    explicit GameScene(Layout l) : layout_(l) {
        auto root = std::filesystem::temp_directory_path() / "tarmac-physics-bench";
        std::filesystem::create_directories(root);
        std::ofstream(root / "empty.json") << R"({"scene": "bench", "objects": []})";
        content_ = std::make_unique<ContentLibrary>(root, registry_);
        SceneLists lists;
        lists.place(SceneSet::OpenWorld, 0, "empty.json");
        EngineServices services = ::tarmac::test::headlessServices(diagnostics_);
        engine_ = std::make_unique<Engine>(*content_, std::move(lists), Settings{},
                                           std::make_unique<NoState>(), std::move(services), diagnostics_, 1);
        bridge_ = std::make_unique<EngineBridge>(*engine_);
        engine_->setPhysics(bridge_.get());
        engine_->loadScene(SceneSet::OpenWorld, 0);
        engine_->applyPendingLoad();

        // The ground is a road and the scene has bounds, so the safety net does its whole work every step.
        add("Ground", {}, [](Collider& c) {
            c.shape = ColliderShape::Plane;
            c.road = true;
        });
        for (int i = 0; i < layout_.boxes; ++i)
            add("Box", boxPosition(i), [](Collider& c) { c.size = {2, 2, 2}; });
        for (int i = 0; i < layout_.traffic; ++i) {
            traffic_.push_back(&add("Van", trafficPosition(i, layout_.traffic, 0), [](Collider& c) {
                c.size = kTrafficHalf * 2;
                c.motion = ColliderMotion::Kinematic;
            }));
        }
        World& world = engine_->world();
        auto bounds = world.create("Bounds");
        world.addPart<MapBounds>(*bounds).size = {1000, 200, 1000};
        bridge_->objectInstantiated(world.attach(std::move(bounds), nullptr));
        auto car = world.create("Car");
        car->setPosition({0, 1, 0});
        rig_ = &world.addPart<CarRig>(*car);
        rig_->driven = true;
        bridge_->objectInstantiated(world.attach(std::move(car), nullptr));
    }

    ~GameScene() { engine_->setPhysics(nullptr); }

    const CarRig& rig() const { return *rig_; }
    EngineBridge& bridge() { return *bridge_; }

    void step() {
        ++steps_;
        for (int i = 0; i < layout_.traffic; ++i)
            traffic_[std::size_t(i)]->setPosition(trafficPosition(i, layout_.traffic, steps_));
        engine_->setDrivingInput({cruiseThrottle(rig_->speedKmh()), 0, kSteer, false});
        engine_->frame(Engine::kFixedStep);
    }

private:
    class NoState final : public LaunchState {
    public:
        std::vector<std::string> fieldNames() const override { return {}; }
        std::optional<std::string> read(std::string_view) const override { return std::nullopt; }
        bool write(std::string_view, std::string_view) override { return false; }
    };

    /// An object with a collider that `setUp` fills in before the body is built.
    template <class SetUp>
    SceneObject& add(const char* name, Vec3 position, SetUp setUp) {
        World& world = engine_->world();
        auto object = world.create(name);
        object->setPosition(position);
        setUp(world.addPart<Collider>(*object));
        SceneObject& placed = world.attach(std::move(object), nullptr);
        bridge_->objectInstantiated(placed);
        return placed;
    }

    Layout layout_;
    ClassRegistry registry_;
    std::unique_ptr<ContentLibrary> content_;
    RecordingDiagnostics diagnostics_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<EngineBridge> bridge_;
    std::vector<SceneObject*> traffic_;
    CarRig* rig_ = nullptr;
    long steps_ = 0;
};

template <class Scene>
double timedStep(Scene& scene) {
    auto start = std::chrono::steady_clock::now();
    scene.step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// One step of each of the three, in turns that rotate which goes first, so none always runs on a warmer
/// cache. `ratio_vs_bullet` is our physics layer over bare Bullet; `game_vs_layer` is the game's whole
/// physics step (the bridge's syncing, safety net and event delivery included) over our layer alone; and
/// `game_vs_bullet` is the game's step over bare Bullet, the figure to hold against an earlier build's, since
/// the bare Bullet scene is the same code in both.
void BM_PhysicsStep(benchmark::State& state) {
    Layout layout{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    TarmacScene ours(layout);
    BareScene bare(layout);
    GameScene game(layout);
    // Settle the cars onto their circles before timing.
    for (int i = 0; i < 200; ++i) {
        ours.step();
        bare.step();
        game.step();
    }
    double oursUs = 0, bareUs = 0, gameUs = 0;
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
                case 0:
                    oursUs += timedStep(ours);
                    break;
                case 1:
                    bareUs += timedStep(bare);
                    break;
                default:
                    gameUs += timedStep(game);
                    break;
            }
        }
        turn = (turn + 1) % 3;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["tarmac_us"] = oursUs / n;
    state.counters["bullet_us"] = bareUs / n;
    state.counters["game_us"] = gameUs / n;
    state.counters["ratio_vs_bullet"] = oursUs / bareUs;
    state.counters["game_vs_layer"] = gameUs / oursUs;
    state.counters["game_vs_bullet"] = gameUs / bareUs;
}
// Arguments: static boxes, kinematic traffic cars.
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"boxes", "traffic"})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({0, 40})
    ->MinTime(2.0);

#ifdef TARMAC_SLIDE_EFFECTS
/// The game's physics step followed by the slide effects' update that the window runs for the driven car:
/// they read its telemetry and lay skid marks and smoke. Every wheel is taken as sliding hard, so both rings
/// run full: the effects' dearest frame. Drawing the rings into a frame's shapes is timed on its own.
class GameWithSlides {
public:
    explicit GameWithSlides(Layout l) : game_(l) { items_.reserve(1024); }

    void step() {
        game_.step();
        const VehicleTelemetry* t = game_.bridge().telemetry(game_.rig());
        if (t) {
            telemetry_ = *t;
            for (WheelTelemetry& w : telemetry_.wheels) {
                w.onGround = true;
                w.slip = 0.8f;
            }
        }
        frame_.car = const_cast<CarRig*>(&game_.rig());
        frame_.carPose = {game_.rig().object().position(), game_.rig().object().rotation()};
        slides_.update(frame_, 1, kStep, t ? &telemetry_ : nullptr);
    }
    /// Microseconds to draw the effects into a frame's shapes.
    double draw() {
        auto start = std::chrono::steady_clock::now();
        items_.clear();
        slides_.draw(items_);
        benchmark::DoNotOptimize(items_.data());
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }

private:
    GameScene game_;
    VehicleTelemetry telemetry_;
    frontend::FrameScene frame_;
    frontend::SlideEffects slides_;
    std::vector<frontend::DrawItem> items_;
};

/// The game's step alone and with the slide effects' update after it, in alternating turns;
/// `slides_vs_step` is the two over each other, `draw_us` what drawing the full rings costs a frame.
void BM_SlideEffects(benchmark::State& state) {
    Layout layout{0, static_cast<int>(state.range(0))};
    GameScene plain(layout);
    GameWithSlides sliding(layout);
    // Settle the cars, and fill the effects' rings.
    for (int i = 0; i < 1500; ++i) {
        plain.step();
        sliding.step();
    }
    double plainUs = 0, slidingUs = 0, drawUs = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        if (plainFirst) plainUs += timedStep(plain);
        slidingUs += timedStep(sliding);
        if (!plainFirst) plainUs += timedStep(plain);
        plainFirst = !plainFirst;
        drawUs += sliding.draw();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["game_us"] = plainUs / n;
    state.counters["with_slides_us"] = slidingUs / n;
    state.counters["slides_vs_step"] = slidingUs / plainUs;
    state.counters["draw_us"] = drawUs / n;
}
// Argument: kinematic traffic cars.
BENCHMARK(BM_SlideEffects)->ArgNames({"traffic"})->Args({40})->MinTime(2.0);
#endif

}  // namespace

BENCHMARK_MAIN();
