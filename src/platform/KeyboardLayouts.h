#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

// A keyboard language as pairs store it: the Windows locale identifier (decimal),
// its name, its three-letter abbreviation and the X keyboard layout it maps to.
struct KeyboardLocale {
    int id = 0;
    QString name;
    QString abbreviation;
    QString xkbLayout;
};

// The locales the program knows, in identifier order.
const QList<KeyboardLocale>& knownKeyboardLocales();
// nullptr for an identifier the table does not hold.
const KeyboardLocale* findKeyboardLocale(int localeId);

// Switching the keyboard layout when an entry field of one language gets the focus.
// A failed activation is not an error: callers ignore it.
class KeyboardLayouts {
public:
    virtual ~KeyboardLayouts() = default;
    // True when the layout of the locale is now the active one.
    virtual bool activate(int localeId) = 0;
    // The languages offered for pairs (name, identifier, abbreviation).
    virtual QList<KeyboardLocale> installedLanguages() const = 0;
};

struct _XDisplay; // an Xlib display connection

// X keyboard layouts. Activation locks the keyboard group (XKB) whose layout is the
// locale's, among the layouts the learner has configured; the group locked before
// comes back when the learner leaves the program (another application gets the
// focus, or the program ends). Without X11 (offscreen, Wayland) or with the layout
// not configured, activation changes nothing and reports failure.
class XkbKeyboardLayouts : public KeyboardLayouts {
public:
    // The display of the program's windows when they are on X11, none otherwise.
    XkbKeyboardLayouts();
    // The keyboard of the named X display (":1"), for tests and tools; it does not
    // follow the program's focus.
    explicit XkbKeyboardLayouts(const QString& displayName);
    ~XkbKeyboardLayouts() override;
    XkbKeyboardLayouts(const XkbKeyboardLayouts&) = delete;
    XkbKeyboardLayouts& operator=(const XkbKeyboardLayouts&) = delete;

    bool activate(int localeId) override;
    QList<KeyboardLocale> installedLanguages() const override;

    int activeLocale() const { return active_; }

    // The learner switched to another application and back: the group of before
    // is restored meanwhile, and the program's own locked again.
    void programLeft();
    void programEntered();

    // The keyboard group (from 0) whose symbols carry the layout, in an XKB symbols
    // name such as "pc+us+ru:2+inet(evdev)"; -1 when no group has it.
    static int groupOfLayout(const QString& symbolsName, const QString& layout);

private:
    bool connectDisplay();
    bool lockGroup(int group);
    int lockedGroup() const;

    QString displayName_;
    bool tried_ = false;
    _XDisplay* display_ = nullptr;
    int active_ = 0;
    int ownGroup_ = -1;    // the group activation locked
    int groupBefore_ = -1; // the group locked before, while the program's own is on
    QObject* focusWatch_ = nullptr;
};

// Records the requests; activation succeeds for the identifiers given.
class FakeKeyboardLayouts : public KeyboardLayouts {
public:
    explicit FakeKeyboardLayouts(QList<int> available = {}) : available_(std::move(available)) {}
    bool activate(int localeId) override
    {
        requests.append(localeId);
        return available_.contains(localeId);
    }
    QList<KeyboardLocale> installedLanguages() const override { return knownKeyboardLocales(); }

    QList<int> requests;

private:
    QList<int> available_;
};
