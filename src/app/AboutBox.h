#pragma once

#include <QDialog>

class QLabel;

// The About box: the product's name and version and a close button.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    static QString version();
};
