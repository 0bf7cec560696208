#pragma once

#include <QFrame>

// A newcomer's first start: how to start a test, add words and change the
// language, above the work area until the learner dismisses it for good.
class WelcomePanel : public QFrame {
    Q_OBJECT
public:
    explicit WelcomePanel(QWidget* parent = nullptr);

signals:
    void dismissed();
};
