// The entry points of the media module, which the app loads once it is up (LoadedMedia).
#include "QtCamera.h"
#include "QtSoundPlayer.h"
#include "platform/LoadedMedia.h"

extern "C" SoundPlayer* DayTilesMakeSoundPlayer() { return new QtSoundPlayer; }

extern "C" Camera* DayTilesMakeCamera() { return new QtCamera; }
