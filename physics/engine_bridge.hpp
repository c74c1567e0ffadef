#pragma once
/// The physics of a running game: bodies for the colliders, car rigs and character movers of the scene,
/// stepped in the engine's fixed steps, with their events handed to the world's behaviours.
///
/// Each step, before simulating: bodies of destroyed objects are removed; a body whose object is not live
/// leaves the world without events (and enters what it overlaps again once the object is live); kinematic
/// bodies move to their object's transform, and any other body whose object was moved by the rules or a
/// scenario is put there. After simulating: dynamic bodies and movers write their pose back to their object,
/// car rigs publish their speed and drift flag, and trigger and collision events go to `World::deliver`.
///
/// The driven car is every live `CarRig` with `driven` set, and the rig that `setSelectedRig` names: it takes
/// the engine's driving input while its `canBeControlled` is set, and each of its drift updates goes to the
/// drift sink. A rig with a route and not driven is an opponent that drives itself along it; other rigs roll
/// free with no input.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "host/physics_parts.hpp"
#include "host/vehicle.hpp"
#include "physics/character_mover.hpp"
#include "physics/handling_preset.hpp"
#include "physics/physics_world.hpp"
#include "physics/safety_net.hpp"
#include "physics/vehicle_rig.hpp"

namespace tarmac::physics {

class EngineBridge final : public PhysicsBackend, private ::tarmac::CharacterMover::Motor {
public:
    /// Reads the engine's driving input and preset and reports bad scene data to it; the owner plugs the
    /// bridge in with `Engine::setPhysics`.
    explicit EngineBridge(Engine& engine);
    ~EngineBridge() override;
    EngineBridge(const EngineBridge&) = delete;
    EngineBridge& operator=(const EngineBridge&) = delete;

    /// Receives every drift update of a driven car: whether it is drifting now.
    void setDriftSink(std::function<void(bool)> sink) { driftSink_ = std::move(sink); }
    /// The rig that the tuning operations act on, read when needed; it also counts as driven.
    void setSelectedRig(std::function<const CarRig*()> selected) { selected_ = std::move(selected); }

    // --- Tuning operations on the selected rig; each is false when no live rig is selected.
    /// The preset's row, on this rig only, until a reset.
    bool tunePreset(::tarmac::HandlingPreset preset) override;
    /// A row of the caller's own.
    bool tuneCustom(const HandlingTuning& tuning);
    /// Back to the row of the global handling preset.
    bool resetTuning() override;

    // --- PhysicsBackend
    void sceneLoaded(World& world) override;
    void objectInstantiated(SceneObject& object) override;
    void step(World& world, float dt) override;
    std::optional<::tarmac::RayHit> raycast(Vec3 origin, Vec3 direction, float length,
                                            std::uint32_t mask) override;
    const VehicleTelemetry* telemetry(const CarRig& rig) const override;
    bool insideBounds(Vec3 point) const override { return net_.inside(point); }

    // --- For tests and tools
    PhysicsWorld& world() { return *world_; }
    std::size_t bodyCount() const { return entries_.size(); }
    /// The simulated car of a rig part, or nullptr.
    const VehicleRig* vehicleOf(const CarRig& rig) const;

private:
    struct Entry;

    void build(SceneObject& object);
    void add(SceneObject& object, Part& part);
    void removeDead();
    void syncToBodies();
    void syncFromBodies();
    void deliverEvents(World& world);
    /// Cars that left the map, or lie stuck on their side or roof, go back to their last safe place; cars on
    /// a road remember it.
    void keepInBounds(float dt);
    /// The road under all four wheels of a car standing upright, or null.
    const Entry* roadUnder(const VehicleRig& car) const;
    Entry* entryOf(std::uint64_t tag) const;
    Entry* selectedEntry() const;
    bool driven(const Entry& e) const;
    void applyTuning(Entry& e);
    /// One host error naming the object: its body's state is not a number.
    void reportNonFinite(const Entry& e, const char* what);
    /// Back to the entry's last finite pose, at rest.
    void restore(Entry& e);

    void move(::tarmac::CharacterMover& mover, Vec3 displacement) override;
    bool grounded(const ::tarmac::CharacterMover& mover) const override;

    Engine& engine_;
    std::unique_ptr<PhysicsWorld> world_;
    /// In creation order, which is the order every step walks them in.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::uint64_t, Entry*> byTag_;
    std::vector<PhysicsEvent> pending_;
    std::uint64_t nextTag_ = 1;
    std::function<void(bool)> driftSink_;
    std::function<const CarRig*()> selected_;
    SafetyNet net_;
};

}  // namespace tarmac::physics
