#pragma once

#include <QString>

// The main window's tool-bar buttons by what they do; each is named SpeedButton<n>
// with n its value, as the text tables know them.
enum class ToolButton {
    WrongAnswer = 1,
    NextQuestion,
    RightAnswer,
    ShowAnswer,
    StopTest,
    StartTest,
    DrillArea,
    OverviewArea,
};
constexpr int kToolButtonCount = 8;

inline QString toolButtonName(ToolButton button)
{
    return QStringLiteral("SpeedButton%1").arg(int(button));
}
