/*
 * Turns a LanguageId into a call of the matching virtual operation, one switch for display and one
 * for narration, so a caller holding an id needs no branches of its own; the concrete page
 * supplies what each operation does.
 */
#include "Page.h"

#include "platform/AssetLibrary.h"

Page::Page(Services& services, const QString& className) : Clip(services.assets, className), services_(services) {}

void LanguageHostPage::ChangeDisplayTo(LanguageId id) {
    switch (id) {
    case LanguageId::French: return ChangeToFrench();
    case LanguageId::English: return ChangeToEnglish();
    case LanguageId::Arabic: return ChangeToArabic();
    case LanguageId::Lebanese: return ChangeToLebanese();
    }
}

void LanguageHostPage::ChangeAudioTo(LanguageId id) {
    switch (id) {
    case LanguageId::French: return ChangeAudioToFrench();
    case LanguageId::English: return ChangeAudioToEnglish();
    case LanguageId::Arabic: return ChangeAudioToArabic();
    case LanguageId::Lebanese: return ChangeAudioToLebanese();
    }
}
