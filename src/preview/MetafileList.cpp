/*
 * Keeps a list of metafile pages back to back in one stream, either a memory buffer or a temporary
 * file, which is created on first use. A page has no stored length: it runs from its own offset to
 * the next one, or to the end of the stream for the last page. The most recently read or replaced
 * page is cached with its index, so whatever renumbers or replaces pages must reset both. Methods
 * seek before they read or write, so none relies on the stream position left by another.
 */
#include "MetafileList.h"

#include "Metafile.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>

TMetafileList::TMetafileList(QObject* parent) : QObject(parent) {}

TMetafileList::~TMetafileList() = default;

std::unique_ptr<QIODevice> TMetafileList::makeStream(bool tempFile) const
{
    if (tempFile) {
        auto f = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("PPXXXXXX.tmp")));
        f->open();
        return f;
    }
    auto b = std::make_unique<QBuffer>();
    b->open(QIODevice::ReadWrite);
    return b;
}

QIODevice& TMetafileList::stream()
{
    if (!stream_)
        stream_ = makeStream(useTempFile_);
    return *stream_;
}

qint64 TMetafileList::streamSize() const
{
    return stream_ ? stream_->size() : 0;
}

QString TMetafileList::tempFileName() const
{
    auto* f = dynamic_cast<QTemporaryFile*>(stream_.get());
    return f ? f->fileName() : QString();
}

qint64 TMetafileList::pageEnd(int index) const
{
    return index + 1 < count() ? qint64(offsets_[index + 1]) : streamSize();
}

void TMetafileList::resizeStream(qint64 size)
{
    if (auto* b = dynamic_cast<QBuffer*>(stream_.get()))
        b->buffer().resize(size);
    else if (auto* f = dynamic_cast<QFile*>(stream_.get()))
        f->resize(size);
}

// The cache stays valid here, because appending moves no existing page.
void TMetafileList::add(const QByteArray& metafile)
{
    QIODevice& s = stream();
    const qint64 end = s.size();
    s.seek(end);
    s.write(metafile);
    offsets_.append(quint32(end));
    emit listChanged();
}

QByteArray TMetafileList::metafile(int index)
{
    if (index < 0 || index >= count())
        return {};
    if (index != loaded_) {
        QIODevice& s = stream();
        s.seek(offsets_[index]);
        loadedBytes_ = s.read(pageEnd(index) - offsets_[index]);
        loaded_ = index;
    }
    return loadedBytes_;
}

void TMetafileList::setMetafile(int index, const QByteArray& metafile)
{
    if (index < 0 || index >= count())
        return;
    QIODevice& s = stream();
    const qint64 at = offsets_[index];
    const qint64 oldSize = pageEnd(index) - at;
    const qint64 diff = qint64(metafile.size()) - oldSize;
    QByteArray following;
    // The later pages are read before anything is written, as a longer page would overwrite them,
    // and before the offsets shift, as pageEnd() depends on them.
    if (diff != 0 && index + 1 < count()) {
        s.seek(pageEnd(index));
        following = s.readAll();
    }
    s.seek(at);
    s.write(metafile);
    // With pages of 100, 50 and 30 bytes, replacing the second by 20 bytes gives diff -30: the
    // third moves from 150 to 120 and the stream is cut from 180 to 150.
    if (diff != 0) {
        for (int i = index + 1; i < count(); ++i)
            offsets_[i] = quint32(qint64(offsets_[i]) + diff);
        s.write(following);
        if (diff < 0)
            resizeStream(s.size() + diff);
    }
    loadedBytes_ = metafile;
    loaded_ = index;
    emit pageChanged(index);
}

void TMetafileList::clear()
{
    loaded_ = -1;
    loadedBytes_.clear();
    offsets_.clear();
    stream_.reset(); // a temporary file is deleted with its object
    emit pagesReplaced();
    emit listChanged();
}

void TMetafileList::setUseTempFile(bool on)
{
    if (on == useTempFile_)
        return;
    useTempFile_ = on;
    if (!stream_)
        return;
    // The bytes are copied unchanged from the start, so offsets and cached page remain valid.
    auto other = makeStream(on);
    stream_->seek(0);
    while (!stream_->atEnd())
        other->write(stream_->read(61440));
    stream_ = std::move(other);
}

QByteArray TMetafileList::streamBytes() const
{
    if (!stream_)
        return {};
    stream_->seek(0);
    return stream_->readAll();
}

bool TMetafileList::copyStreamTo(QIODevice& out, qint64 piece) const
{
    if (!stream_)
        return true;
    stream_->seek(0);
    while (!stream_->atEnd()) {
        const QByteArray chunk = stream_->read(piece);
        // An empty read before the end counts as failure; otherwise the loop would never finish.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// Copying starts at the current position of `in`, so `offsets` must count from there.
void TMetafileList::assign(const QVector<quint32>& offsets, QIODevice& in, qint64 piece)
{
    loaded_ = -1;
    loadedBytes_.clear();
    stream_ = makeStream(useTempFile_);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(piece);
        if (chunk.isEmpty())
            break;
        stream_->write(chunk);
    }
    offsets_ = offsets;
    emit pagesReplaced();
    emit listChanged();
}
