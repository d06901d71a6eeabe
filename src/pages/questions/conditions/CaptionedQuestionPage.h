#pragma once

#include "pages/questions/common/QuestionPage.h"

#include <QPointF>
#include <array>
#include <span>
#include <vector>

// One tile of a captioned page: its code, tile class, tile field (its instance name while it is
// in the tray), the instance name of its caption in the page's art, its home (top-left corner)
// and its narration assets, in the language table's order.
struct CaptionedTile {
    int code;
    const char* tileClass;
    const char* field;
    const char* caption;
    QPointF home;
    std::array<const char*, 4> narration;
};

// The question page pattern with a caption under every tile, for the season, weather and event
// pages: a caption fades out when its tile is picked up from the tray and back in whenever the
// tile goes home; every drop into the slot plays the drop sound; nothing is judged; the tiles
// stand at the same homes in every language, so a display-language switch re-frames the texts
// and moves no tile.
class CaptionedQuestionPage : public QuestionPage {
    Q_OBJECT
public:
    static constexpr double kCaptionFadeSeconds = 0.5;
    static constexpr double kDropVolume = 0.3;

    void Initialize() override;
    void StopMouseInput() override;
    void DigitMouseDown(Clip* tile) override;

    // The caption of a code's tile, wherever the tile is; none for a code the page lacks.
    Clip* Caption(int code) const;
    // The tiles of the page, in table order.
    std::span<const CaptionedTile> Tiles() const { return tiles_; }

    Sound un_droplet;

protected:
    // key: the answer key; slot: the slot's name; offset: where a tile stands in the slot;
    // tileScale: the size of the tiles on this page, the tile art's own size being 1.
    CaptionedQuestionPage(Services& services, const QString& className, const QString& key, const QString& slot,
                          QPointF offset, std::span<const CaptionedTile> tiles, double tileScale = 1);

    const CaptionedTile* Row(int code) const;
    // Cancels the caption's running fades and fades it to the opacity in 0.5 s.
    void FadeCaption(int code, double to);

    Clip* NewTile(int code) const override;
    QPointF HomePosition(int code, const QString& language) const override;
    Sound Narration(int code, const QString& audio) const override;
    void FrameTile(Clip* /*tile*/, int /*code*/, TileMoment /*moment*/) override {}
    void CreateSounds() override;
    bool HomesFollowLanguage() const override { return false; }
    void ChangeLanguage(const QString& language) override;
    void ReturnHome(Clip* tile, int code, std::function<void()> done = {}) override;
    void AfterDrop(Clip* tile, int code, bool fromTray) override;
    int StoredCode(const QString& value) const override { return Address::ReadCutCode(value); }

private:
    void ShowCaptionFrames(const QString& language);

    std::span<const CaptionedTile> tiles_;
    double tileScale_;
    // By row, then by language.
    std::vector<std::array<Sound, 4>> narration_;
};
