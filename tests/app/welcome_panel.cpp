// The welcome panel sits above the work area, which a wide side panel narrows:
// its wrapped lines must get the height they need at any width, not overlap.
#include "app/WelcomePanel.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(WelcomePanel, EveryLineGetsTheHeightItsWrappedTextNeedsAtAnyWidth)
{
    // As in the main window: the panel above a part that takes the rest.
    QWidget area;
    auto* layout = new QVBoxLayout(&area);
    auto* welcome = new WelcomePanel(&area);
    layout->addWidget(welcome);
    layout->addWidget(new QWidget(&area), 1);
    const QString text = QStringLiteral("Start a test with \"Start\" or the big \"Test\" button; choose the language "
                                        "pair and the test in the Selection panel.");
    for (QLabel* l : welcome->findChildren<QLabel*>())
        l->setText(text);
    area.show();
    for (int width : {900, 480, 300, 220}) {
        area.resize(width, 700);
        QApplication::processEvents();
        for (const QLabel* l : welcome->findChildren<QLabel*>()) {
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString() << " at " << width;
            // Side by side with the button, the lines would get a sliver of the width.
            EXPECT_GT(l->width(), width / 2) << l->objectName().toStdString() << " at " << width;
        }
    }
}
