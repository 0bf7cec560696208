#include "WelcomePanel.h"

#include <QHBoxLayout>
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
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto* lines = new QVBoxLayout;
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
    row->addLayout(lines, 1);
    auto* dismiss = new QPushButton(QStringLiteral("Rozumím, příště nezobrazovat"), this);
    dismiss->setObjectName(QStringLiteral("WelcomeDismiss"));
    row->addWidget(dismiss, 0, Qt::AlignBottom);
    connect(dismiss, &QPushButton::clicked, this, [this] {
        hide();
        emit dismissed();
    });
}
