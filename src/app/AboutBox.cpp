/*
 * Lays out a small dialog in one column: the product name, a description, the version row and a
 * closing button. The constructor builds it all, and Qt's parent ownership frees the widgets with
 * the dialog.
 */
#include "AboutBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("O programu"));

    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("Tesmoli"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    // The size is doubled from the label's own font, so the heading scales with the application
    // font.
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);

    auto* description = new QLabel(QStringLiteral("Trenažér slovíček a frází pro jednoho nebo dva studenty."), this);
    description->setObjectName(QStringLiteral("LabelDescription"));
    description->setWordWrap(true);
    layout->addWidget(description);

    auto* versionRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Verze:"), this);
    caption->setObjectName(QStringLiteral("LabelVersionCaption"));
    auto* number = new QLabel(version(), this);
    number->setObjectName(QStringLiteral("LabelVersion"));
    versionRow->addWidget(caption);
    versionRow->addWidget(number);
    versionRow->addStretch();
    layout->addLayout(versionRow);

    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setDefault(true);
    // Accepting hides the dialog without deleting it, so the same object can be opened again.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

QString TAboutBox::version()
{
    // The text is fixed at compile time by the TESMOLI_VERSION macro, which must be a string
    // literal.
    return QStringLiteral(TESMOLI_VERSION);
}
