#pragma once

#include "platform/Clip.h"
#include "platform/Services.h"

#include <QString>

class AssetLibrary;

// A year tile. The library draws 2012 to 2017 on frames 1-6 (Western digits) and 7-12 (Eastern
// Arabic digits); any other four-digit year is drawn on the plain year card in the same type
// and box, so a page can offer the years around the current one. The tile keeps its value apart
// from what it shows and takes input as a whole. A value that is no four-digit year draws nothing.
class Year : public Clip {
    Q_OBJECT
public:
    static constexpr int kFirstFramedYear = 2012;
    static constexpr int kLastFramedYear = 2017;

    explicit Year(Services& services);

    // Stores the year and shows it in the language's digits; another language leaves the look.
    void SetDigit(int year, const QString& language = QStringLiteral("english"));
    int GetDigit() const { return number; }
    // The year as the tile draws it when it is not on one of the library's frames, else "".
    QString DrawnText() const { return look_ == Look::Drawn ? drawn_ : QString(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int number = 0;

private:
    enum class Look { Framed, Drawn, Blank };
    // The plain card with the year in the type of the text frame.
    void DrawYear(QPainter& painter) const;

    const AssetLibrary& library_;
    Look look_ = Look::Framed;
    QString drawn_;
    int textFrame_ = 1;  // the frame whose text layer gives the drawn year its type and box
};
