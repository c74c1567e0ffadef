#pragma once
/// The time trial's chain of checkposts: each one passed adds 50 seconds and switches on the next.
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"

namespace tarmac {

/// The names a checkpost of the chain gives its own post and the one after it.
struct CheckPostNames {
    const char* thisPost;
    const char* nextPost;
};
inline constexpr CheckPostNames kCheckPost1{"CheckPoint1st", "CheckPoint2nd"};
inline constexpr CheckPostNames kCheckPost2{"CheckPoint2nd", "CheckPointFinal"};

template <const CheckPostNames& Names>
class CheckPost final : public Behaviour {
public:
    /// Seconds a pass adds to the countdown.
    static constexpr float kBonusSeconds = 50;

    Handle<SceneObject> thisPost;
    Handle<SceneObject> nextPost;
    Handle<SoundSource> CheckPass;

    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<CheckPost>& c) {
        c.field(Names.thisPost, &CheckPost::thisPost);
        c.field(Names.nextPost, &CheckPost::nextPost);
        c.field("CheckPass", &CheckPost::CheckPass);
    }
};

using CheckPost1 = CheckPost<kCheckPost1>;
using CheckPost2 = CheckPost<kCheckPost2>;

}  // namespace tarmac
