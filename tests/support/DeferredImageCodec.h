#pragma once

#include "platform/ImageCodec.h"

#include <QPointer>
#include <vector>

// A decoder whose decodes finish only when the test says so, in any order; each finishes with
// the real guarded decode.
class DeferredImageCodec : public ImageCodec {
public:
    void Decode(QObject* context, PictureSource source, DrawnSize drawn, Decoded decoded, Failed failed) override {
        jobs_.push_back(Job{QPointer<QObject>(context), std::move(source), std::move(drawn), std::move(decoded),
                            std::move(failed)});
    }
    int Pending() const { return int(jobs_.size()); }
    // Finishes the decode started i-th among those still pending (0 the oldest).
    void Finish(int i) {
        Job job = std::move(jobs_.at(size_t(i)));
        jobs_.erase(jobs_.begin() + i);
        if (!job.context) return;
        const QImage image = DecodeNow(job.source, job.drawn);
        if (image.isNull()) {
            if (job.failed) job.failed();
        } else if (job.decoded) {
            job.decoded(image);
        }
    }
    void FinishAll() {
        while (!jobs_.empty()) Finish(0);
    }
    void FinishNewestFirst() {
        while (!jobs_.empty()) Finish(Pending() - 1);
    }

private:
    struct Job {
        QPointer<QObject> context;
        PictureSource source;
        DrawnSize drawn;
        Decoded decoded;
        Failed failed;
    };
    std::vector<Job> jobs_;
};
