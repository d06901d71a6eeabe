#pragma once

#include "app/Page.h"
#include "widgets/SpokenLanguageNames.h"

class Timer;

// The settings page: the child picks the display language (which also becomes the narration
// language) and turns auto-correction on or off; Confirm leads to the home menu. With
// "animate=true" the page first plays its opening animation.
class Page01 : public Page {
    Q_OBJECT
public:
    explicit Page01(Services& services);
    void Initialize() override;

    void TriggerAnimation();
    void FrenchSelect(bool tapped = false) { Select(0, tapped); }
    void EnglishSelect(bool tapped = false) { Select(1, tapped); }
    void ArabicSelect(bool tapped = false) { Select(2, tapped); }
    void LebaneseSelect(bool tapped = false) { Select(3, tapped); }
    void CheckUncheckBox();
    void CheckerBoxClicked();
    void UnCheckBox();
    void Confirm();

    // 0 french, 1 english, 2 arabic, 3 lebanese: the language's frame number minus 1.
    int selectedlang = 1;
    bool autocorrection = true;
    SpokenLanguageNames names;

private:
    void Select(int lang, bool tapped);
    void SetOption(bool on);
    void MoveLeavesOut(bool animated);

    Timer* timer_ = nullptr;
};
