#pragma once

#include <QString>
#include <stdexcept>

// The one exception of the storage layer. Its message is the fixed English text
// the application's error box shows; callers that can recover catch it.
class TSLError : public std::runtime_error {
public:
    explicit TSLError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code)
    {
    }
    const QString& message() const { return message_; }
    // The engine's primary result code (SQLITE_FULL, SQLITE_CORRUPT, ...); 0 when
    // the layer itself refused.
    int code() const { return code_; }

private:
    QString message_;
    int code_;
};
