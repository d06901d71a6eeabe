#pragma once

#include "address/Language.h"
#include "platform/Sound.h"

// The four language names, each spoken in its own language: the settings page and the language
// widgets play one when the child picks that language.
struct SpokenLanguageNames {
    Sound en_language, fr_language, ar_language, lb_language;

    void Create(SoundPlayer& player);
    const Sound& Of(LanguageId id) const;
};
