#include "WelcomePanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WelcomePanel::WelcomePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("WelcomePanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    // At least the height its wrapped lines need at the width it gets: a narrow
    // work area (a wide side panel) makes it taller instead of overlapping the lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The lines over the button: they keep the whole width however narrow the work area is.
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(8, 4, 8, 4);
    lines->setSpacing(2);
    // Built-in texts until the program language is applied.
    const char* const labels[][2] = {{"WelcomeTitle", "Vítejte v programu Tesmoli"},
                                     {"WelcomeStart", ""},
                                     {"WelcomeWords", ""},
                                     {"WelcomeLanguage", ""}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l[1]), this);
        label->setObjectName(QLatin1String(l[0]));
        label->setWordWrap(true);
        lines->addWidget(label);
        if (label->objectName() == QLatin1String("WelcomeTitle")) {
            QFont title = label->font();
            title.setBold(true);
            label->setFont(title);
        }
    }
    auto* dismiss = new QPushButton(QStringLiteral("Rozumím, příště nezobrazovat"), this);
    dismiss->setObjectName(QStringLiteral("WelcomeDismiss"));
    lines->addWidget(dismiss, 0, Qt::AlignRight);
    connect(dismiss, &QPushButton::clicked, this, [this] {
        hide();
        emit dismissed();
    });
}
