#include "ClipSetAside.h"

#include "AudioStore.h"
#include "storage/Identifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr AudioSlot kSlots[] = {AudioSlot::L1, AudioSlot::L2, AudioSlot::L3,
                                AudioSlot::R1, AudioSlot::R2, AudioSlot::R3};

// A name in `folder` that no file has yet: the clip's own, else "name (2).wav" and so on,
// so a clip set aside earlier under the same name stays too.
QString freeName(const QDir& folder, const QFileInfo& clip)
{
    QString name = clip.fileName();
    for (int n = 2; folder.exists(name); ++n)
        name = clip.completeBaseName() + QStringLiteral(" (%1).").arg(n) + clip.suffix();
    return folder.filePath(name);
}

void moveAside(const QString& path, QStringList& failures)
{
    const QFileInfo clip(path);
    QDir folder = clip.dir();
    const QString shown = QDir::toNativeSeparators(path);
    if (!folder.mkpath(QLatin1String(ClipSetAside::kFolder)) || !folder.cd(QLatin1String(ClipSetAside::kFolder))) {
        failures << shown + QStringLiteral(": the folder \"") + QLatin1String(ClipSetAside::kFolder) +
                        QStringLiteral("\" cannot be made");
        return;
    }
    // A rename keeps the clip; where it cannot, Qt copies and removes the original
    // only once the copy is whole.
    QFile file(path);
    if (!file.rename(freeName(folder, clip)))
        failures << shown + QStringLiteral(": ") + file.errorString();
}

// The clips of one form directly in `folder`.
void moveAllAside(const QDir& folder, const QString& pattern, QStringList& failures)
{
    for (const QFileInfo& clip : folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden))
        moveAside(clip.filePath(), failures);
}

} // namespace

namespace ClipSetAside {

QStringList record(const AudioStore& store, int id)
{
    QStringList failures;
    for (AudioSlot slot : kSlots) {
        for (bool scrambled : {true, false}) {
            const QString path = store.clipPath(slot, id, scrambled, AudioSource::Disk);
            if (!path.isEmpty() && QFileInfo(path).isFile())
                moveAside(path, failures);
        }
    }
    return failures;
}

QStringList pair(const AudioStore& store, const QString& table)
{
    QStringList failures;
    // A table name from a pair package could lead out of the clip tree.
    if (!SLIdentifier::isValid(table))
        return failures;
    static const QRegularExpression thousandFolder(QStringLiteral("^_\\d{7}_\\d{7}$"));
    const QDir tableFolder(store.diskAudioRoot() + table);
    for (AudioSlot slot : kSlots) {
        const QDir slotFolder(tableFolder.filePath(audioSlotName(slot)));
        for (const QString& name : slotFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!thousandFolder.match(name).hasMatch())
                continue;
            const QDir clips(slotFolder.filePath(name));
            moveAllAside(clips, QStringLiteral("*.wav"), failures);
            moveAllAside(QDir(clips.filePath(QStringLiteral("Awf"))), QStringLiteral("*.awf"), failures);
        }
    }
    return failures;
}

} // namespace ClipSetAside
