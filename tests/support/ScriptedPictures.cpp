/*
 * Turns texts into pick outcomes and answers a pick from the script, running the callback from the
 * event loop after Answer has returned.
 */
#include "ScriptedPictures.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

std::optional<PickOutcome> PickOutcome::Parse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    if (text == QLatin1String("cancel")) return Cancel();
    if (text == QLatin1String("unsupported")) return Unsupported();
    // The match is exact: "Cancel" with a capital becomes a file name.
    return File(text);
}

void PickScript::Answer(QObject* context, const std::function<void(PictureSource)>& picked,
                        const std::function<void()>& canceled) {
    // A copy, because Peek may return a reference into next_, which the reset empties.
    const PickOutcome outcome = Peek();
    next_.reset();
    ++opened_;
    QPointer<QObject> guard = context;
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [guard, outcome, picked, canceled] {
        if (!guard) return;
        if (outcome.kind == PickOutcome::Kind::File) {
            if (picked) picked(PictureSource{outcome.file, {}});
        } else if (canceled) {
            canceled();
        }
    });
}
