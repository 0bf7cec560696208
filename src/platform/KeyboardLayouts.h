#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

// X keyboard layouts: activation succeeds when the locale's layout is among the
// layouts the session is configured with (read on first use, without changing
// anything);
// otherwise it reports failure.
class XkbKeyboardLayouts : public KeyboardLayouts {
public:
    XkbKeyboardLayouts();
    // For tests and for callers that already know the configured layouts.
    explicit XkbKeyboardLayouts(QStringList configuredLayouts);

    bool activate(int localeId) override;
    QList<KeyboardLocale> installedLanguages() const override;

    const QStringList& configuredLayouts();
    int activeLocale() const { return active_; }

    // The layouts of "setxkbmap -query" output ("layout:     us,cz").
    static QStringList parseQuery(const QString& output);

private:
    QStringList configured_;
    bool queried_ = false;
    int active_ = 0;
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
