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
    static bool IsTweening(const Clip* clip);
};
