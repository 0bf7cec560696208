/*
 * Turns the colour integers of the settings into QColor and back, and runs the pickers that edit
 * them. held_ is the copy in memory that the pickers are set from. A choice passes through one of
 * the four setters, which updates held_, writes the setting, sets the pickers again and emits
 * coloursChanged. loadFromSettings goes the other way, from the settings into held_ and the
 * pickers, and emits the same signal. While the settings report loading, the setters do nothing.
 */
#include "QAPanelColors.h"

#include "core/Settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PanelColours PanelColours::fromSettings(const Settings& s)
{
    // The values follow the member order of PanelColours: background, gradient, start, end. Only a
    // stored 1 turns the gradient on; any other number means off.
    return {s.PanelClr(), s.PanelClrG() == 1, s.PanelClrS(), s.PanelClrE()};
}

QColor colorFromValue(int value)
{
    // Red sits in the lowest byte, the reverse of Qt's own QRgb, so the integer can't be passed to
    // QColor directly. 15780518 is 0xF0CAA6 and gives red 166, green 202, blue 240.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int valueFromColor(const QColor& color)
{
    // The exact inverse of colorFromValue for opaque colours: 166 + 202 * 256 + 240 * 65536 =
    // 15780518. Alpha is dropped.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

namespace {

struct NamedColor {
    const char* name;
    int value;
};

// The usual colour list of a colour picker; values in the stored byte order.
constexpr NamedColor kColors[] = {
    {"Bílá", 0xFFFFFF},    {"Světle šedá", 0xD2D2D2}, {"Stříbrná", 0xC0C0C0},  {"Šedá", 0x808080},
    {"Černá", 0x000000},   {"Nebeská", 0xF0CAA6},     {"Krémová", 0xF0FBFF},   {"Mátová", 0xC0DCC0},
    {"Žlutá", 0x00FFFF},   {"Limetková", 0x00FF00},   {"Akvamarín", 0xFFFF00}, {"Modrá", 0xFF0000},
    {"Fuchsie", 0xFF00FF}, {"Červená", 0x0000FF},     {"Kaštanová", 0x000080}, {"Námořnická", 0x800000},
};

// Negative, so it can't equal a value from valueFromColor, which stays within 0 to 0xFFFFFF.
constexpr int kOther = -1;

QIcon swatch(int value)
{
    QPixmap pm(16, 12);
    pm.fill(colorFromValue(value));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the given width and height, so 15 by 11 runs
    // exactly along the edge of the 16 by 12 pixmap. It keeps white visible on a white list.
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

QComboBox* makePicker(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const NamedColor& c : kColors)
        box->addItem(swatch(c.value), QString::fromUtf8(c.name), c.value);
    // This entry has to stay last, because selectColor inserts custom colours just before the
    // final item.
    box->addItem(QStringLiteral("Jiná…"), kOther);
    return box;
}

} // namespace

TColorsPanel::TColorsPanel(Settings& settings, QWidget* parent)
    : QWidget(parent), s_(settings), held_(PanelColours::fromSettings(settings))
{
    setObjectName(QStringLiteral("XColorsContent"));
    auto* layout = new QVBoxLayout(this);
    auto caption = [](const char* name, const QString& text, QWidget* owner) {
        auto* l = new QLabel(text, owner);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto* bg = new QGroupBox(QStringLiteral("Barva pozadí"), this);
    bg->setObjectName(QStringLiteral("GroupBackgroundColor"));
    auto* bgForm = new QFormLayout(bg);
    mxFlatColorComboBox1 = makePicker(QStringLiteral("mxFlatColorComboBox1"), bg);
    bgForm->addRow(caption("LabelBackgroundColor", QStringLiteral("Barva pozadí:"), bg), mxFlatColorComboBox1);
    auto* gr = new QGroupBox(QStringLiteral("Přechod barev"), this);
    gr->setObjectName(QStringLiteral("GroupGradient"));
    auto* grForm = new QFormLayout(gr);
    mxFlatCheckBox13 = new QCheckBox(gr);
    mxFlatCheckBox13->setObjectName(QStringLiteral("mxFlatCheckBox13"));
    mxFlatColorComboBox3 = makePicker(QStringLiteral("mxFlatColorComboBox3"), gr);
    mxFlatColorComboBox2 = makePicker(QStringLiteral("mxFlatColorComboBox2"), gr);
    grForm->addRow(caption("LabelGradient", QStringLiteral("Přechod:"), gr), mxFlatCheckBox13);
    grForm->addRow(caption("LabelGradientStart", QStringLiteral("Barva začátku:"), gr), mxFlatColorComboBox3);
    grForm->addRow(caption("LabelGradientEnd", QStringLiteral("Barva konce:"), gr), mxFlatColorComboBox2);
    layout->addWidget(bg);
    layout->addWidget(gr);
    layout->addStretch();

    // Listens to activated, which fires for the user's choice but not for setCurrentIndex, so
    // showInPickers can set the boxes without calling the setters again.
    auto pick = [this](QComboBox* box, void (TColorsPanel::*apply)(int)) {
        connect(box, &QComboBox::activated, this, [this, box, apply](int index) {
            int value = box->itemData(index).toInt();
            if (value == kOther) {
                const QColor c = QColorDialog::getColor(Qt::white, this);
                // By now the box already shows the "other" entry, so a cancelled dialog has to put
                // the held colour back.
                if (!c.isValid()) {
                    showInPickers();
                    return;
                }
                value = valueFromColor(c);
            }
            (this->*apply)(value);
        });
    };
    pick(mxFlatColorComboBox1, &TColorsPanel::setBackground);
    pick(mxFlatColorComboBox3, &TColorsPanel::setGradientStart);
    pick(mxFlatColorComboBox2, &TColorsPanel::setGradientEnd);
    // Unlike activated, toggled also fires when setChecked changes the state in code; pushing_
    // keeps that from being written back as a user's change.
    connect(mxFlatCheckBox13, &QCheckBox::toggled, this, [this](bool on) {
        if (!pushing_)
            setGradient(on);
    });
    showInPickers();
}

void TColorsPanel::selectColor(QComboBox* box, int value)
{
    // A colour outside the list gets its own entry before the last one. The entry stays, so
    // choosing the same colour again finds it and adds no duplicate.
    int i = box->findData(value);
    if (i < 0) {
        box->insertItem(box->count() - 1, swatch(value), QStringLiteral("#%1").arg(value, 6, 16, QLatin1Char('0')),
                        value);
        i = box->findData(value);
    }
    box->setCurrentIndex(i);
}

void TColorsPanel::showInPickers()
{
    // Covers the setChecked call below. Without it, showing a changed gradient state would call
    // setGradient, which calls this method again.
    pushing_ = true;
    selectColor(mxFlatColorComboBox1, held_.background);
    selectColor(mxFlatColorComboBox3, held_.start);
    selectColor(mxFlatColorComboBox2, held_.end);
    mxFlatCheckBox13->setChecked(held_.gradient);
    // The two gradient colours can be edited only while the gradient is on; their held values
    // survive switching it off.
    mxFlatColorComboBox3->setEnabled(held_.gradient);
    mxFlatColorComboBox2->setEnabled(held_.gradient);
    pushing_ = false;
}

// Writes nothing to the settings, and emits even when the colours are the same as before, so
// listeners get their first colours this way.
void TColorsPanel::loadFromSettings()
{
    held_ = PanelColours::fromSettings(s_);
    showInPickers();
    emit coloursChanged(held_);
}

void TColorsPanel::restorePickers()
{
    showInPickers();
}

void TColorsPanel::setBackground(int value)
{
    // Returns before held_ changes, so during loading neither the memory copy nor the stored value
    // is touched. The other setters keep the same rule.
    if (s_.loading())
        return;
    held_.background = value;
    s_.setPanelClr(value);
    showInPickers();
    emit coloursChanged(held_);
}

void TColorsPanel::setGradient(bool on)
{
    if (s_.loading())
        return;
    held_.gradient = on;
    s_.setPanelClrG(on ? 1 : 0);
    showInPickers();
    emit coloursChanged(held_);
}

void TColorsPanel::setGradientStart(int value)
{
    if (s_.loading())
        return;
    held_.start = value;
    s_.setPanelClrS(value);
    showInPickers();
    emit coloursChanged(held_);
}

void TColorsPanel::setGradientEnd(int value)
{
    if (s_.loading())
        return;
    held_.end = value;
    s_.setPanelClrE(value);
    showInPickers();
    emit coloursChanged(held_);
}
