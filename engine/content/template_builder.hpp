#pragma once
/// Building objects from a compiled template: the first three phases of a load. Objects get their plain
/// values, then references are set, then buttons and inputs are wired. Nothing is attached to the world, so
/// no game code runs but the behaviours' constructors; attaching the roots is the caller's last phase.
#include <memory>
#include <vector>

#include "engine/content/template.hpp"

namespace tarmac {

class World;

class TemplateBuilder {
public:
    struct Result {
        std::vector<std::unique_ptr<SceneObject>> roots;
        /// Values a setter refused, and component fields whose target lacks the component (for part types
        /// that have no scene-file row).
        std::vector<LoadError> errors;
        bool hasBehaviours = false;
    };

    /// `findInWorld`: a "/..." path left in a template (a run-time instance) is looked up in the running
    /// scene; otherwise such a field stays unbound.
    static Result build(const Template& source, World& world, bool findInWorld);
    /// Disposes of built objects that will not be attached, without running any of their game code.
    static void discard(Result& built, World& world);
};

}  // namespace tarmac
