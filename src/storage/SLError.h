#pragma once

#include <QString>
#include <stdexcept>

// The one exception of the storage layer. Its message is the fixed English text
// the application's error box shows; callers that can recover catch it.
class TSLError : public std::runtime_error {
public:
    explicit TSLError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
