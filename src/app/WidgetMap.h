#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// For the journey tests that drive the program from outside with real X input:
// where each named widget of every shown window is on the screen, rewritten a few
// times a second into one file. Off unless TESMOLI_WIDGET_MAP names the file.
//
// Lines, tab-separated:
//   window <title> <x> <y> <w> <h> <modal 0/1> <active 0/1>
//   widget <objectName> <x> <y> <w> <h> <enabled 0/1> <window title> <text> <checked 0/1, empty when not checkable>
//   item   <view objectName>#<row> <x> <y> <w> <h> 1 <window title> <text>      (column 0)
//   cell   <view objectName>#<row>:<column> <x> <y> <w> <h> 1 <window title> <text>
//   action <objectName or text> <x> <y> <w> <h> <enabled 0/1> <window title> <text>
//          (entries of the menu bar and of an open menu)
//   tab    <owner objectName>#<index> <x> <y> <w> <h> <enabled 0/1> <window title> <text>
class WidgetMap : public QObject {
public:
    explicit WidgetMap(const QString& path, QObject* parent = nullptr);
    static void startFromEnvironment(QObject* parent);

    // The whole map as text, as it would be written now.
    static QString snapshot();

private:
    void write();

    QString path_;
    QTimer timer_;
    QString last_;
};
