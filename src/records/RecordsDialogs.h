#pragma once

#include <QString>
#include <functional>

// How the records logic reaches the user: message texts come from the main
// window's message labels, questions and notices are shown by the window.
// Tests answer them directly.
struct RecordsDialogs {
    // The caption of a message label ("x_FIL", "x_RR", ...).
    std::function<QString(const QString& label)> label;
    // A Yes/No confirmation; true for Yes.
    std::function<bool(const QString& text)> ask;
    // Information with an OK button.
    std::function<void(const QString& text)> inform;
    // A warning with an OK button.
    std::function<void(const QString& text)> warn;

    QString text(const QString& name) const;
    bool confirm(const QString& question) const { return ask ? ask(question) : false; }
    void information(const QString& message) const
    {
        if (inform)
            inform(message);
    }
    void warning(const QString& message) const
    {
        if (warn)
            warn(message);
        else
            information(message);
    }

    // Message boxes over parent for the running program.
    static RecordsDialogs messageBoxes(class QWidget* parent, std::function<QString(const QString&)> label = {});
};

// Built-in texts of the message labels, shown until a program language supplies them.
QString defaultRecordsLabel(const QString& name);
