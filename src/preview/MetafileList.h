#pragma once

#include <QByteArray>
#include <QObject>
#include <QVector>
#include <memory>

class QIODevice;

// The pages: enhanced metafiles back to back in one page stream (memory, or a
// temporary file with UseTempFile), found by their offsets.
class TMetafileList : public QObject {
    Q_OBJECT
public:
    explicit TMetafileList(QObject* parent = nullptr);
    ~TMetafileList() override;

    int count() const { return int(offsets_.size()); }
    const QVector<quint32>& offsets() const { return offsets_; }
    qint64 streamSize() const;

    void add(const QByteArray& metafile);
    // Page i (0-based); the page last read is kept.
    QByteArray metafile(int index);
    int loadedIndex() const { return loaded_; }
    // Rewrites page i in place; later pages move by the size difference.
    void setMetafile(int index, const QByteArray& metafile);
    void clear();

    bool useTempFile() const { return useTempFile_; }
    void setUseTempFile(bool on);
    // Name of the temporary page file, empty in memory.
    QString tempFileName() const;

    // The whole page stream, and a fresh store from offsets and stream bytes (a loaded file).
    QByteArray streamBytes() const;
    // False when a write to `out` fell short.
    bool copyStreamTo(QIODevice& out, qint64 piece) const;
    void assign(const QVector<quint32>& offsets, QIODevice& in, qint64 piece);

signals:
    void listChanged();
    // The pages were emptied or replaced by a loaded file: nothing drawn of them holds.
    void pagesReplaced();
    void pageChanged(int index);

private:
    QIODevice& stream();
    std::unique_ptr<QIODevice> makeStream(bool tempFile) const;
    qint64 pageEnd(int index) const;
    void resizeStream(qint64 size);

    QVector<quint32> offsets_;
    std::unique_ptr<QIODevice> stream_;
    bool useTempFile_ = false;
    QByteArray loadedBytes_;
    int loaded_ = -1;
};
