/*
 * Looks up rows of kLanguages, by address code or by id; Of indexes directly, so rows must keep
 * LanguageId order.
 */
#include "Language.h"

const Language* Language::Find(QStringView code) {
    for (const Language& l : kLanguages)
        if (code == QLatin1String(l.code)) return &l;
    return nullptr;
}

const Language& Language::Of(LanguageId id) { return kLanguages[size_t(id)]; }

int Language::FrameOf(QStringView code) {
    const Language* l = Find(code);
    return l ? l->frame : 0;
}
