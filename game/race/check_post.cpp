/*
 * Any object entering a post adds time to the shared countdown, then hides that post, shows the
 * next and plays the sound.
 */
#include "game/race/check_post.hpp"

#include "game/state/cross_scene_state.hpp"

namespace tarmac {

template <const CheckPostNames& Names>
void CheckPost<Names>::onTriggerEnter(SceneObject&) {
    crossState(host()).CarTimer.startTimer += kBonusSeconds;
    thisPost->setActive(false);
    nextPost->setActive(true);
    CheckPass->play();
}

template class CheckPost<kCheckPost1>;
template class CheckPost<kCheckPost2>;

}  // namespace tarmac
