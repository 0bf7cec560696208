// The reliability suite's helper program (see Worker.h).
#include "Worker.h"

#include "audio/waveio.h"
#include "preview/PreviewFile.h"
#include "storage/SLError.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace worker {

void say(const QString& line)
{
    // The text goes out as UTF-8 and must hold no line break of its own, which is why callers pass
    // free text through oneLine() first.
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString oneLine(const QString& text)
{
    QString t = text;
    // The pair goes first so that a Windows line break becomes one "\n"; with the single
    // characters first, "a\r\nb" would come out with two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    t.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    return t;
}

} // namespace worker

namespace {

void limitFileSize(rlim_t bytes)
{
    // The signal's default action ends the process; ignored, a write past the limit fails with an
    // error that the operation can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard one stays, so liftFileSizeLimit() can raise the
    // soft one again even without root's rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void liftFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Root passes every file mode; the learner does not.
bool becomeUnprivileged()
{
    if (geteuid() != 0)
        return true;
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    // The order matters: after setuid() the process may no longer change its groups. A failure at
    // any step gives false, and main() then ends before an operation runs.
    return setgroups(0, nullptr) == 0 && setgid(nogroup) == 0 && setuid(nobody) == 0;
}

// Runs one attempt and reports it; false when it failed.
bool attempt(const worker::Operation& op, const QStringList& args, int number)
{
    const QString head = QStringLiteral("result\t%1\t").arg(number);
    try {
        op(args, number);
        worker::say(head + QStringLiteral("ok"));
        return true;
    } catch (const TSLError& e) {
        worker::say(head + QStringLiteral("error\t") + worker::oneLine(e.message()));
    } catch (const EWaveStreamError& e) {
        worker::say(head + QStringLiteral("error\t") + worker::oneLine(e.message()));
    } catch (const EInvalidPreviewData& e) {
        worker::say(head + QStringLiteral("error\t") + worker::oneLine(e.message()));
    } catch (const std::exception& e) {
        // The operations throw their texts as UTF-8 through toStdString(), so what() is read back
        // the same way.
        worker::say(head + QStringLiteral("error\t") + worker::oneLine(QString::fromUtf8(e.what())));
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    bool retry = false;
    QString freeing;
    // Options take effect in the order given, up to the first argument without "--". One that
    // lacks its value ends in the "unknown option" branch.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--fsize") && !args.isEmpty()) {
            limitFileSize(rlim_t(args.takeFirst().toLongLong()));
        } else if (option == QLatin1String("--unprivileged")) {
            if (!becomeUnprivileged()) {
                std::fputs("cannot drop privileges\n", stderr);
                return 2;
            }
        } else if (option == QLatin1String("--retry-after-freeing") && !args.isEmpty()) {
            retry = true;
            freeing = args.takeFirst();
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(option));
            return 2;
        }
    }
    QApplication app(argc, argv);
    QHash<QString, worker::Operation> ops;
    worker::addRecordOperations(ops);
    worker::addFileOperations(ops);
    worker::addStartOperation(ops);
    if (args.isEmpty() || !ops.contains(args.first())) {
        std::fprintf(stderr, "usage: %s [options] {%s} args...\n", argv[0], qPrintable(ops.keys().join('|')));
        return 2;
    }
    const worker::Operation op = ops.value(args.takeFirst());
    worker::say(QStringLiteral("started"));
    // The outcome is told by the result line alone: a retry follows a success too, and the exit
    // status stays 0.
    attempt(op, args, 1);
    if (retry) {
        if (freeing != QLatin1String("-"))
            QFile::remove(freeing);
        liftFileSizeLimit();
        // Same process, so what an operation keeps in statics, such as the open database in
        // Records, carries over from the first attempt.
        attempt(op, args, 2);
    }
    // As the program does on its way out: nothing of Qt Multimedia's teardown is needed.
    std::fflush(nullptr);
    // Skips destructors and exit handlers, and need not flush stdio, hence the flush before it.
    std::_Exit(0);
}
