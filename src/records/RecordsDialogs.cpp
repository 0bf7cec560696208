/*
 * Supplies the texts and message boxes behind RecordsDialogs. A text is looked up by its label
 * name, first through the label callback and then in a built-in Czech table, so a caption is found
 * even when no callback is set. messageBoxes fills the callbacks with QMessageBox calls over one
 * parent widget.
 */
#include "RecordsDialogs.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

QString defaultRecordsLabel(const QString& name)
{
    // Built once, on the first call, and shared by later ones.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("x_RR"), QStringLiteral("Správné")},
        {QStringLiteral("x_BB"), QStringLiteral("Chybné")},
        {QStringLiteral("x_POK"), QStringLiteral("Počet OK")},
        {QStringLiteral("x_PER"), QStringLiteral("Počet chyb")},
        {QStringLiteral("x_EXP"), QStringLiteral("Export")},
        {QStringLiteral("x_NOID"), QStringLiteral("Není vybrán žádný záznam.")},
        {QStringLiteral("x_FIL"), QStringLiteral("Vyplňte oba texty záznamu.")},
        {QStringLiteral("x_NEW"), QStringLiteral("Pro nový záznam vyplňte oba texty.")},
        {QStringLiteral("x_DEL"), QStringLiteral("Opravdu smazat záznam?")},
        {QStringLiteral("x_PRE"), QStringLiteral("Změnit téma záznamu na ")},
        {QStringLiteral("x_REA"), QStringLiteral("?")},
        {QStringLiteral("x_LSS"), QStringLiteral("Přesunout záznam do lekce")},
        {QStringLiteral("x_REL"), QStringLiteral("?")},
        {QStringLiteral("x_Words"), QStringLiteral("Slovíčka")},
        {QStringLiteral("x_Phrases"), QStringLiteral("Fráze")},
        {QStringLiteral("x_Grammar"), QStringLiteral("Gramatika")},
        {QStringLiteral("x_Exercises"), QStringLiteral("Cvičení")},
        {QStringLiteral("x_Special"), QStringLiteral("Ostatní")},
        {QStringLiteral("x_Null"), QStringLiteral("Zpřístupnit nulování počitadel?")},
        {QStringLiteral("x_Pswerr"), QStringLiteral("Nesprávné heslo. Zkusit znovu?")},
        {QStringLiteral("x_FNCC"), QStringLiteral("Vynulovat počitadla:")},
        {QStringLiteral("x_REALLY"), QStringLiteral("Opravdu?")},
        {QStringLiteral("x_Rights"), QStringLiteral("správné odpovědi")},
        {QStringLiteral("x_Bads"), QStringLiteral("chybné odpovědi")},
        {QStringLiteral("x_AllLessons"), QStringLiteral("všechny lekce")},
        {QStringLiteral("x_L"), QStringLiteral("lekce")},
        {QStringLiteral("x_ALLT"), QStringLiteral("všechna témata")},
        {QStringLiteral("x_Wordsx"), QStringLiteral("slovíčka")},
        {QStringLiteral("x_FRA"), QStringLiteral("fráze")},
        {QStringLiteral("x_GRA"), QStringLiteral("gramatika")},
        {QStringLiteral("x_EXC"), QStringLiteral("cvičení")},
        {QStringLiteral("x_AT"), QStringLiteral("ostatní")},
        {QStringLiteral("x_GridLesson"), QStringLiteral("Lekce")},
        {QStringLiteral("x_GridTopic"), QStringLiteral("Téma")},
        {QStringLiteral("x_GridMarker"), QStringLiteral("Značka")},
    };
    // A name without an entry comes back unchanged, so the user sees the label name instead of an
    // empty message.
    return texts.value(name, name);
}

QString RecordsDialogs::text(const QString& name) const
{
    // Calling an empty std::function would throw, so a missing callback goes straight to the
    // built-in text.
    if (label) {
        const QString t = label(name);
        // An empty caption or a bare "x" counts as not supplied and falls through to the built-in
        // text.
        if (!t.isEmpty() && t != QStringLiteral("x"))
            return t;
    }
    return defaultRecordsLabel(name);
}

RecordsDialogs RecordsDialogs::messageBoxes(QWidget* parent, std::function<QString(const QString&)> label)
{
    // The callbacks hold this pointer by value and may outlive the widget. Once the widget is
    // destroyed it reads as null, and the boxes open without a parent instead of using a dangling
    // pointer.
    QPointer<QWidget> owner(parent);
    const QString title = QStringLiteral("Tesmoli");
    RecordsDialogs d;
    // May be empty, as with the default argument; text() then uses the built-in table alone.
    d.label = std::move(label);
    d.ask = [owner, title](const QString& text) {
        // Only the Yes button gives true; closing the box any other way counts as a refusal.
        return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    d.inform = [owner, title](const QString& text) { QMessageBox::information(owner, title, text); };
    d.warn = [owner, title](const QString& text) { QMessageBox::warning(owner, title, text); };
    return d;
}
