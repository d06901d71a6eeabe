#pragma once

#include "VirtualTime.h"
#include "platform/Clip.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

#include <QImage>
#include <memory>

// A small white screen drawn by the app's own view, on virtual time, with an empty root clip
// for the test to build on.
class ViewedStage : public VirtualTime {
protected:
    static constexpr QSize kScreen{200, 100};

    void SetUp() override {
        VirtualTime::SetUp();
        stage = std::make_unique<Stage>();
        screen = std::make_unique<ViewScreen>(QSizeF(kScreen));
        view = std::make_unique<StageView>(*stage, *screen);
        view->resize(kScreen);
        view->setBackgroundBrush(Qt::white);
        root = new Clip(QStringLiteral("Root"));
        stage->SetRoot(root);
    }
    void TearDown() override {
        view.reset();
        stage.reset();
        VirtualTime::TearDown();
    }

public:
    // What the view shows once Qt has handled the changes, as before every frame of the app.
    QImage Screen() {
        ProcessEvents();
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<Stage> stage;
    std::unique_ptr<ViewScreen> screen;
    std::unique_ptr<StageView> view;
    Clip* root = nullptr;
};
