/*
 * Fixes the clip's frame, turns off its mouse input and stores its speed.
 */
#include "Alphabet.h"

Alphabet::Alphabet(const AssetLibrary& library, int frame, double fallSpeed)
    : Clip(library, QStringLiteral("Alphabet")), vspeed(fallSpeed) {
    ShowFrame(frame);
    SetMouseEnabled(false);
}
