#pragma once

#include <functional>

class Clip;

// Glides and fades of clips. Tweens of different properties of one clip run side by side; only
// KillTweensOf stops them, and a stopped tween makes no completion call.
class Tweener {
public:
    enum class Property { X, Y, Alpha };

    static void To(Clip* clip, Property property, double end, double seconds,
                   std::function<void()> onComplete = {});
    static void KillTweensOf(Clip* clip);
    // Points the running tweens of one property of a clip at a new end value: from where the
    // clip stands now, each still ends when it would have and still makes its completion call.
    // Returns whether any tween of that property was running.
    static bool Retarget(Clip* clip, Property property, double end);
    static bool IsTweening(const Clip* clip);
};
