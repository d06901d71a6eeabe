#pragma once

#include "platform/Clip.h"

// A falling letter of the game: the library's letter clip stopped on its letter's frame
// (a = 1 to z = 26), with the fall speed it was given when it was made. It takes no pointer input.
class Alphabet : public Clip {
    Q_OBJECT
public:
    Alphabet(const AssetLibrary& library, int frame, double fallSpeed);

    double vspeed;  // design units per displayed frame
};
