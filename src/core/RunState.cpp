#include "RunState.h"

#include <QRandomGenerator>

void RunState::raiseChangeSignal()
{
    // A fresh number that differs from the reference, so no change is missed.
    int value;
    do {
        value = int(QRandomGenerator::global()->bounded(32000));
    } while (value == changeReference_);
    changeSignal_ = value;
}

void RunState::resetChangeSignal()
{
    changeSignal_ = changeReference_ = int(QRandomGenerator::global()->bounded(32000));
}

bool RunState::takeChange()
{
    if (changeSignal_ == changeReference_)
        return false;
    changeSignal_ = changeReference_;
    return true;
}
