#pragma once

#include "platform/Camera.h"
#include "platform/FolderGallery.h"

#include <QString>
#include <optional>

// What the next browse of the gallery or capture of the camera gives: a picture file, a cancel,
// or no support at all (the page then draws its library picture).
struct PickOutcome {
    enum class Kind { File, Cancel, Unsupported };
    Kind kind = Kind::Unsupported;
    QString file;

    static PickOutcome File(const QString& file) { return {Kind::File, file}; }
    static PickOutcome Cancel() { return {Kind::Cancel, {}}; }
    static PickOutcome Unsupported() { return {Kind::Unsupported, {}}; }
    // "cancel", "unsupported" or a file name; nothing for an empty text.
    static std::optional<PickOutcome> Parse(const QString& text);
};

// The outcomes a scripted source hands out: the one set for the next pick, then the default.
class PickScript {
public:
    void SetNext(PickOutcome outcome) { next_ = std::move(outcome); }
    void SetDefault(PickOutcome outcome) { default_ = std::move(outcome); }
    const PickOutcome& Peek() const { return next_ ? *next_ : default_; }
    bool Supported() const { return Peek().kind != PickOutcome::Kind::Unsupported; }
    // Hands out the outcome of one pick: the picture, later, or the cancel, later (a pick while
    // unsupported, which a page never starts, is a cancel as well).
    void Answer(QObject* context, const std::function<void(PictureSource)>& picked,
                const std::function<void()>& canceled);
    // How many picks were opened.
    int Opened() const { return opened_; }

private:
    std::optional<PickOutcome> next_;
    PickOutcome default_ = PickOutcome::Unsupported();
    int opened_ = 0;
};

// The harness's gallery: pictures added go to a folder, browsing follows a script.
class ScriptedGallery : public FolderGallery {
public:
    using FolderGallery::FolderGallery;
    bool SupportsBrowse() const override { return script.Supported(); }
    void Browse(QObject* context, Picked picked, Canceled canceled) override { script.Answer(context, picked, canceled); }
    PickScript script;
};

// The harness's camera, following a script.
class ScriptedCamera : public Camera {
public:
    bool SupportsCapture() const override { return script.Supported(); }
    void Capture(QObject* context, Picked picked, Canceled canceled) override { script.Answer(context, picked, canceled); }
    PickScript script;
};
