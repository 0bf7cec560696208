#pragma once

#include <QObject>

// Run-time state of the main window that several subsystems read and set: the
// current record (the value of SPIN_CURRENT_ID, set by the drill and by the
// overview grid, read by recording and playback) and the change signal by
// which a pair dialog asks the main window to reload.
class RunState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int currentRecordId() const { return currentRecordId_; }
    void setCurrentRecordId(int id)
    {
        if (id == currentRecordId_)
            return;
        currentRecordId_ = id;
        emit currentRecordIdChanged(id);
    }

    // A dialog that changed the pair list stores a fresh random number 0..31999.
    void raiseChangeSignal();
    int changeSignal() const { return changeSignal_; }
    int changeReference() const { return changeReference_; }
    void setChangeSignal(int value) { changeSignal_ = value; }
    // Both numbers to one fresh value (end of showing the window).
    void resetChangeSignal();
    // True once when the signal differs from the reference; then they agree again.
    bool takeChange();

signals:
    void currentRecordIdChanged(int id);

private:
    int currentRecordId_ = 0;
    int changeSignal_ = 0;
    int changeReference_ = 0;
};
