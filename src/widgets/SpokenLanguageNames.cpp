/*
 * Create fills the four sounds by walking kLanguages and writing through Of, so the switch in Of
 * alone decides which field belongs to which language.
 */
#include "SpokenLanguageNames.h"

void SpokenLanguageNames::Create(SoundPlayer& player) {
    for (const Language& l : kLanguages)
        const_cast<Sound&>(Of(l.id)) = Sound(player, QLatin1String(l.spokenName));
}

const Sound& SpokenLanguageNames::Of(LanguageId id) const {
    switch (id) {
    case LanguageId::French: return fr_language;
    case LanguageId::English: return en_language;
    case LanguageId::Arabic: return ar_language;
    case LanguageId::Lebanese: break;
    }
    return lb_language;
}
