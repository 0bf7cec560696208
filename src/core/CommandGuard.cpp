/*
 * Runs a command's work and turns a std::exception into a message for the caller: TSLError gives
 * its own QString, other types their what() text read as UTF-8.
 */
#include "CommandGuard.h"

#include "storage/SLError.h"

QString commandErrorMessage(const std::exception& error)
{
    if (const auto* storage = dynamic_cast<const TSLError*>(&error))
        return storage->message();
    return QString::fromUtf8(error.what());
}

bool runCommand(const std::function<void()>& work, const std::function<void(const QString&)>& report)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        report(commandErrorMessage(e));
        return false;
    }
}
