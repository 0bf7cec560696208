#pragma once

#include "PairDefinition.h"
#include "platform/KeyboardLayouts.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
struct GrammarLanguage;

// The three field groups of the pair dialogs: the pair, the mother tongue and the
// foreign language. It shows a PairDefinition and reads one back; the audio
// prefixes are held, not shown.
class TPairFields : public QWidget {
    Q_OBJECT
public:
    explicit TPairFields(QWidget* parent = nullptr);

    struct Side {
        QComboBox* name;
        QComboBox* support;
        QComboBox* shortName;
        QComboBox* menu;
        QCheckBox* unicode;
        QComboBox* direction;
    };

    QLineEdit* table() const { return table_; }
    QLineEdit* selection() const { return selection_; }
    const Side& side(int n) const { return n == 1 ? l1_ : l2_; }
    QComboBox* grammar() const { return grammar_; }

    // The lists: languages offered for keyboards (in their own order), suggestions,
    // menu descriptions per side, grammar languages and the four direction texts.
    void fillLists(const QList<KeyboardLocale>& languages, const QStringList& menus1, const QStringList& menus2,
                   const QList<GrammarLanguage>& grammars, const QStringList& directions);

    PairDefinition definition() const;
    void showDefinition(const PairDefinition& def);
    void setPrefixes(const QString& p1, const QString& p2);
    // Selects the language whose locale is given; false when none has it.
    bool selectSupport(int side, int localeId);
    const KeyboardLocale* language(int localeId) const;
    // Enables or disables every field (the attach dialog shows them read-only).
    void setFieldsEnabled(bool on);
    // The grammar language with its caption; hidden unless shown.
    void setGrammarShown(bool on);

signals:
    // A text field or a list changed by the user.
    void edited();
    // The user chose a language support on a side (1 or 2).
    void supportChosen(int side, int localeId);

private:
    Side makeSide(int n, QWidget* group);

    QLineEdit* table_;
    QLineEdit* selection_;
    Side l1_{}, l2_{};
    QComboBox* grammar_;
    QFormLayout* pairForm_;
    QList<KeyboardLocale> languages_;
    QString prefix1_, prefix2_;
    int keyboard1_ = 0, keyboard2_ = 0;
    int filling_ = 0;
};
