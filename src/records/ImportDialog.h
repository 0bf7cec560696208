#pragma once

#include "ImportSource.h"
#include "PairImport.h"
#include "core/ActivePair.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TSLDatabase;

// The import dialog: shows how the chosen file will be read and stored (its
// first rows as the pair will hold them), lets the learner change the reading
// options and which column fills which field, and runs the import with a
// progress bar whose Cancel rolls it back. The reading and storing is the
// work of ImportSource and PairImporter.
class TImport : public QDialog {
    Q_OBJECT
public:
    // Rows of the file the preview shows.
    static constexpr int kPreviewRows = 50;

    // Reads the pair's column sizes and L1 texts; throws TSLError when it cannot.
    TImport(TSLDatabase& db, const ActivePair& pair, Direction direction, QWidget* parent = nullptr);
    ~TImport() override;

    // The file to import; its detected settings and the suggested columns are shown.
    void setSource(ImportSource source);
    // Renews the texts made from the slots after a program language was applied.
    void textsApplied();

    // The text of one of the dialog's slots, as last applied.
    QString text(const QString& key) const;

    // How the outcome reaches the learner; none: message boxes.
    std::function<void(const QString&)> inform;
    std::function<void(const QString&)> reportError;

    const ImportMapping& mapping() const { return mapping_; }
    const ImportSettings& settings() const;
    bool running() const { return running_; }

public slots:
    void startImport();
    // While an import runs, Cancel and closing the window cancel it; else they close.
    void reject() override;

signals:
    // Records were added or changed: the main window reloads the pair.
    void imported();

private:
    void build();
    QString fieldCaption(ImportField f) const;
    void fillSettings();
    void fillColumns();
    void settingsChanged();
    void mappingChanged();
    void refreshPreview();
    void setInputsEnabled(bool on);
    void tell(const QString& message);

    TSLDatabase& db_;
    ActivePair pair_;
    Direction direction_;
    std::unique_ptr<PairImporter> importer_;
    std::optional<ImportSource> source_;
    ImportMapping mapping_;
    bool filling_ = false;
    bool running_ = false;
    bool cancelRequested_ = false;

    QLabel* path_ = nullptr;
    QLabel* status_ = nullptr;
    QComboBox* format_ = nullptr;
    QComboBox* encoding_ = nullptr;
    QComboBox* delimiter_ = nullptr;
    QCheckBox* quotes_ = nullptr;
    QCheckBox* header_ = nullptr;
    std::array<QComboBox*, ImportFieldCount> columns_{};
    QSpinBox* defaultLesson_ = nullptr;
    QComboBox* defaultTopic_ = nullptr;
    QComboBox* duplicates_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
