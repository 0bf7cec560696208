/*
 * Walks the disk folders of one pair's table and sorts what it meets into clips and foreign paths.
 * scan and hasClips run the same Walk and differ only in their callbacks: the first collects both
 * kinds, the second ends the walk by returning false at the first clip. Folder names decide how
 * deep the walk goes, while the store decides from the relative path whether a file is a clip.
 */
#include "ClipTree.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A junction is a Windows directory link that isSymLink does not report, so it is asked for by
// itself.
bool isLink(const QFileInfo& entry)
{
    return entry.isSymLink() || entry.isJunction() || entry.isShortcut();
}

// Walks the table folder and hands over each entry below it as a clip or a foreign
// path; the walk ends as soon as `take` says so.
class Walk {
public:
    Walk(const AudioStore& store, ClipTree::Links links, const std::function<bool(const ClipKey&)>& clip,
         const std::function<void(const QString&)>& foreign)
        : store_(store), refuseLinks_(links == ClipTree::Links::Refused), clip_(clip), foreign_(foreign)
    {
    }

    void run()
    {
        const QString table = store_.tableFolder(AudioSource::Disk);
        if (table.isEmpty())
            return;
        // Without its trailing separator the path names the folder entry itself, so a link there
        // can be seen as a link.
        const QFileInfo folder(table.chopped(1));
        // exists() looks through a link to its target; the second test keeps a dangling link from
        // passing as a missing folder, and it is reported as "." below.
        if (!folder.exists() && !isLink(folder))
            return;
        if ((refuseLinks_ && isLink(folder)) || !folder.isDir()) {
            foreign_(QStringLiteral("."));
            return;
        }
        visit(table, QString(), 0);
    }

private:
    // depth 0: slot folders; 1: thousand folders; 2: clips and Awf; 3: scrambled clips.
    void visit(const QString& folder, const QString& relative, int depth)
    {
        static const QRegularExpression slotName(QStringLiteral("^[LR][123]$"));
        static const QRegularExpression thousandName(QStringLiteral("^_\\d{7}_\\d{7}$"));
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            // Tested before each entry, so a stop deep in the tree also ends the loops of the
            // folders above it.
            if (done_)
                return;
            const QString path = relative + entry.fileName();
            const bool link = refuseLinks_ && isLink(entry);
            if (!link && entry.isDir()) {
                // At depth 3 no folder name is known, which bounds the recursion.
                const bool known = (depth == 0 && slotName.match(entry.fileName()).hasMatch()) ||
                                   (depth == 1 && thousandName.match(entry.fileName()).hasMatch()) ||
                                   (depth == 2 && entry.fileName() == QLatin1String("Awf"));
                if (known)
                    visit(entry.filePath(), path + QLatin1Char('/'), depth + 1);
                else
                    foreign_(path);
                continue;
            }
            const std::optional<ClipKey> clip = link || !entry.isFile() ? std::nullopt : store_.clipAt(path);
            if (clip)
                done_ = !clip_(*clip);
            else
                foreign_(path);
        }
    }

    const AudioStore& store_;
    bool refuseLinks_;
    std::function<bool(const ClipKey&)> clip_;
    std::function<void(const QString&)> foreign_;
    bool done_ = false;
};

} // namespace

namespace ClipTree {

Found scan(const AudioStore& store, Links links)
{
    Found found;
    Walk(
        store, links,
        [&found](const ClipKey& clip) {
            found.clips.push_back(clip);
            return true;
        },
        [&found](const QString& path) { found.foreign << path; })
        .run();
    return found;
}

bool hasClips(const AudioStore& store, Links links)
{
    bool any = false;
    Walk(
        store, links,
        [&any](const ClipKey&) {
            any = true;
            return false;
        },
        [](const QString&) {})
        .run();
    return any;
}

} // namespace ClipTree
