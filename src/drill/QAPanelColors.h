#pragma once

#include <QColor>
#include <QWidget>

class Settings;
class QCheckBox;
class QComboBox;

// Colours of the drill panels as the settings row stores them: integers with red
// in the low byte, then green, then blue.
struct PanelColours {
    int background = 16777215; // PanelClr
    bool gradient = true;      // PanelClrG
    int start = 16777215;      // PanelClrS
    int end = 15780518;        // PanelClrE

    static PanelColours fromSettings(const Settings& s);
};

QColor colorFromValue(int value);
int valueFromColor(const QColor& color);

// "Barvy": background colour, gradient on/off and the two gradient colours. Each
// change is written at once (not while loading) and announced to every panel that
// shares the colours.
class TColorsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TColorsPanel(Settings& settings, QWidget* parent = nullptr);

    PanelColours colours() const { return held_; }

public slots:
    // Pushes the stored colours into the pickers (at start-up, under the loading flag).
    void loadFromSettings();
    // Sets the pickers again from the colours held in memory (after the panel was docked elsewhere).
    void restorePickers();
    void setBackground(int value);
    void setGradient(bool on);
    void setGradientStart(int value);
    void setGradientEnd(int value);

signals:
    void coloursChanged(const PanelColours& colours);

private:
    void showInPickers();
    static void selectColor(QComboBox* box, int value);

    Settings& s_;
    PanelColours held_;
    QComboBox* mxFlatColorComboBox1;
    QCheckBox* mxFlatCheckBox13;
    QComboBox* mxFlatColorComboBox3;
    QComboBox* mxFlatColorComboBox2;
    bool pushing_ = false;
};

Q_DECLARE_METATYPE(PanelColours)
