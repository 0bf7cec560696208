#pragma once

#include "DelimitedReader.h"
#include "ImportText.h"
#include "KvtmlReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The kinds of file an import reads: any delimited text, the two delimited
// texts the export writes (all 17 grid columns; ".txc" with its language texts
// as character references) and KVTML 2 documents.
enum class ImportFormat { Delimited, ExportText, ExportCode, Kvtml };

struct ImportSettings {
    ImportFormat format = ImportFormat::Delimited;
    TextEncoding encoding = TextEncoding::Utf8;
    DelimitedOptions delimited;

    bool operator==(const ImportSettings&) const = default;
};

// What keeps a file from being imported at all.
enum class ImportProblem { None, Unreadable, NotText, NoRecords, BadKvtml };

// The records of one import file under the settings chosen for it, read one by
// one. Built from the file's bytes, it first detects the format, the encoding
// and the delimited options; other settings can be chosen after.
class ImportSource {
public:
    // fileName's ending hints at the format (".txt", ".txc", ".kvtml").
    ImportSource(QByteArray bytes, QString fileName);
    // Problem Unreadable when the file cannot be read.
    static ImportSource fromFile(const QString& path);
    ImportSource(ImportSource&&) noexcept;
    ImportSource& operator=(ImportSource&&) noexcept;
    ~ImportSource();

    const QString& fileName() const { return fileName_; }
    const ImportSettings& detected() const { return detected_; }
    const ImportSettings& settings() const { return settings_; }
    void setSettings(const ImportSettings& settings);

    ImportProblem problem() const { return problem_; }
    // The line of a KVTML document where it stops being well-formed.
    int problemLine() const { return problemLine_; }

    // One heading per column: the header row's fields or KVTML's names, empty
    // where the file names none.
    const QStringList& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }

    // Back to the first record (after the header).
    void rewind();
    // The next record that is not blank; false at the end.
    bool next(SourceRow& row);
    // How far reading is, 0..1.
    double progress() const;
    // The first records, for a preview; reading starts again from the first after.
    std::vector<SourceRow> firstRows(int count);

private:
    ImportSource() = default;
    void detect();
    void apply();
    bool decodeText();
    void decodeLanguageTexts(SourceRow& row) const;

    QByteArray bytes_;
    QString fileName_;
    ImportSettings detected_;
    ImportSettings settings_;
    ImportProblem problem_ = ImportProblem::None;
    bool unreadable_ = false;
    int problemLine_ = 0;
    QStringList columns_;

    QString text_;
    TextEncoding textEncoding_ = TextEncoding::Utf8;
    bool textDecoded_ = false;
    std::unique_ptr<DelimitedReader> reader_;
    std::unique_ptr<KvtmlTable> kvtml_;
    size_t kvtmlNext_ = 0;
};
