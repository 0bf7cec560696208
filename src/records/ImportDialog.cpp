/*
 * Shows an ImportSource's settings and an ImportMapping in controls, and runs PairImporter over
 * the two. A changed reading option goes through settingsChanged, which makes the source read anew
 * and suggests the columns afresh; a changed column or default goes through mappingChanged, which
 * copies the controls into mapping_. Both end in refreshPreview, which also decides whether the
 * import button can be pressed. filling_ marks the code's own writes to the controls, so that
 * their signals are not taken for the learner's. running_ and cancelRequested_ join startImport
 * with reject, which can be called from within a running import through processEvents.
 */
#include "ImportDialog.h"

#include "ImportReport.h"
#include "localisation/ImportSlots.h"
#include "localisation/ProgramLanguage.h"
#include "storage/SLError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Names, codes and values from the file and the pair, the same in every language.
template <typename W> W* computed(W* widget)
{
    widget->setProperty("tesmoliComputedText", true);
    return widget;
}

// The table is built on the first call and kept. An unknown key gives a reference to a static
// empty text, so the returned reference stays valid for the whole run.
const QString& builtIn(const QString& key)
{
    static const QHash<QString, QString> texts = builtInTexts(importSlotList());
    static const QString none;
    const auto it = texts.constFind(key);
    return it == texts.cend() ? none : *it;
}

// Line breaks and runs of spaces become single spaces first, so a text of several lines fits one
// cell. The ellipsis counts towards the length: with 24, a text of 30 characters gives its first
// 23 and the ellipsis.
QString elided(const QString& text, int length)
{
    const QString line = text.simplified();
    return line.size() <= length ? line : line.left(length - 1) + QChar(0x2026);
}

// The fields take columns 0 to 10, so the note stands in column 11 and the table needs
// ImportFieldCount + 1 columns.
constexpr int kReasonColumn = ImportFieldCount;

} // namespace

// The database is held by reference and must outlive the dialog, while the pair is copied. The
// importer is made before the body runs, so an exception from it leaves before any control exists.
TImport::TImport(TSLDatabase& db, const ActivePair& pair, Direction direction, QWidget* parent)
    : QDialog(parent), db_(db), pair_(pair), direction_(direction), importer_(std::make_unique<PairImporter>(db, pair))
{
    // The object name is also the key under which text() gives the window title.
    setObjectName(QStringLiteral("TImport"));
    setWindowTitle(builtIn(QStringLiteral("TImport")));
    // Nothing else of the program may run while records go in.
    setWindowModality(Qt::ApplicationModal);
    build();
}

TImport::~TImport() = default;

// Lesson and topic have no code, so for them the result would be empty; build() asks only for the
// text fields.
QString TImport::fieldCaption(ImportField f) const
{
    // The two language texts go by the pair's language names, the others by the grid's codes.
    if (f == ImportField::L1 && !pair_.l1Name.isEmpty())
        return pair_.l1Name;
    if (f == ImportField::L2 && !pair_.l2Name.isEmpty())
        return pair_.l2Name;
    return ImportFields::code(f);
}

// Makes the controls first and connects their signals last, so the starting values set here call
// none of the slots. The object names are more than labels for debugging: text() finds the message
// and label texts by them.
void TImport::build()
{
    auto* layout = new QVBoxLayout(this);
    // The label is named by its slot key, so text() gives the text the label has now, also after
    // it was replaced by that of another language.
    auto label = [this](const char* key) {
        auto* l = new QLabel(builtIn(QLatin1String(key)), this);
        l->setObjectName(QLatin1String(key));
        return l;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };

    path_ = computed(new QLabel(this));
    path_->setObjectName(QStringLiteral("PathLabel"));
    layout->addWidget(path_);

    auto* options = new QGridLayout;
    format_ = computed(combo("FormatBox"));
    // Each entry carries its enum value as data. The settings are matched through that data, so
    // the order of the entries can change freely.
    format_->addItem(QStringLiteral("CSV / TSV"), int(ImportFormat::Delimited));
    format_->addItem(QStringLiteral("Tesmoli .txt"), int(ImportFormat::ExportText));
    format_->addItem(QStringLiteral("Tesmoli .txc"), int(ImportFormat::ExportCode));
    format_->addItem(QStringLiteral("KVTML 2"), int(ImportFormat::Kvtml));
    encoding_ = computed(combo("EncodingBox"));
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::CodePage})
        encoding_->addItem(ImportText::name(e), int(e));
    delimiter_ = combo("DelimiterBox");
    // The data holds the delimiter itself, since the tab needs a readable name in the list.
    delimiter_->addItem(builtIn(QStringLiteral("DelimiterBox.item0")), QStringLiteral("\t"));
    for (const char* d : {";", ",", "@", "|"})
        delimiter_->addItem(QLatin1String(d), QLatin1String(d));
    quotes_ = new QCheckBox(builtIn(QStringLiteral("CheckQuotes")), this);
    quotes_->setObjectName(QStringLiteral("CheckQuotes"));
    header_ = new QCheckBox(builtIn(QStringLiteral("CheckHeader")), this);
    header_->setObjectName(QStringLiteral("CheckHeader"));
    options->addWidget(label("LabelFormat"), 0, 0);
    options->addWidget(format_, 0, 1);
    options->addWidget(label("LabelEncoding"), 0, 2);
    options->addWidget(encoding_, 0, 3);
    options->addWidget(label("LabelDelimiter"), 1, 0);
    options->addWidget(delimiter_, 1, 1);
    options->addWidget(quotes_, 1, 2);
    options->addWidget(header_, 1, 3);
    layout->addLayout(options);

    // Which column fills which field: the L1 side's fields in the first row, the L2 side's in the second.
    auto* mapping = new QGridLayout;
    for (int i = 0; i < ImportFieldCount; ++i) {
        const ImportField f = ImportFields::at(i);
        // code() is empty for lesson and topic, so those two boxes get names of their own.
        const QString code = ImportFields::isText(f)    ? ImportFields::code(f)
                             : f == ImportField::Lesson ? QStringLiteral("Lesson")
                                                        : QStringLiteral("Topic");
        auto* c = computed(new QComboBox(this));
        c->setObjectName(QStringLiteral("Map") + code);
        // Kept by field index, the same index mapping_.columns uses, so one loop can go over both.
        columns_[size_t(i)] = c;
    }
    // The order on screen differs from the order of the enum, so each box is looked up by its
    // field's index. Label and box take two grid columns: A3, fifth in the first row, has k = 4
    // and stands in columns 8 and 9.
    const QList<QList<ImportField>> sides = {
        {ImportField::L1, ImportField::A, ImportField::A1, ImportField::A2, ImportField::A3},
        {ImportField::L2, ImportField::B, ImportField::B1, ImportField::B2}};
    for (int r = 0; r < sides.size(); ++r)
        for (int k = 0; k < sides[r].size(); ++k) {
            const ImportField f = sides[r][k];
            auto* l = computed(new QLabel(fieldCaption(f), this));
            l->setObjectName(QStringLiteral("Label") + ImportFields::code(f));
            mapping->addWidget(l, r, 2 * k);
            mapping->addWidget(columns_[size_t(ImportFields::index(f))], r, 2 * k + 1);
        }
    defaultLesson_ = new QSpinBox(this);
    defaultLesson_->setObjectName(QStringLiteral("LessonSpin"));
    defaultLesson_->setRange(0, PairImporter::kMaxLesson);
    defaultLesson_->setValue(1);
    defaultTopic_ = combo("TopicBox");
    // Entry t stands for topic t, so the current index is the topic number itself and no entry may
    // be left out or moved.
    for (int t = 0; t <= PairImporter::kMaxTopic; ++t)
        defaultTopic_->addItem(builtIn(QStringLiteral("TopicBox.item%1").arg(t)));
    defaultTopic_->setCurrentIndex(1);
    mapping->addWidget(label("LabelLesson"), 2, 0);
    mapping->addWidget(columns_[size_t(ImportFields::index(ImportField::Lesson))], 2, 1);
    mapping->addWidget(label("LabelTopic"), 2, 2);
    mapping->addWidget(columns_[size_t(ImportFields::index(ImportField::Topic))], 2, 3);
    mapping->addWidget(label("LabelDefaults"), 3, 0);
    mapping->addWidget(defaultLesson_, 3, 1);
    mapping->addWidget(defaultTopic_, 3, 3);
    // The entries must stand in the order of DuplicatePolicy, because mappingChanged casts the
    // index to it.
    duplicates_ = combo("DuplicateBox");
    for (int d = 0; d < 3; ++d)
        duplicates_->addItem(builtIn(QStringLiteral("DuplicateBox.item%1").arg(d)));
    mapping->addWidget(label("LabelDuplicates"), 4, 0, 1, 2);
    mapping->addWidget(duplicates_, 4, 2, 1, 2);
    layout->addLayout(mapping);

    preview_ = new QTableWidget(0, ImportFieldCount + 1, this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->verticalHeader()->setDefaultSectionSize(preview_->fontMetrics().height() + 6);
    preview_->horizontalHeader()->setStretchLastSection(true);
    // Columns 0 to 8 carry the field captions, 9 and 10 the slots "Preview.header9" and
    // "Preview.header10", and the note column stays without a heading.
    for (int c = 0; c <= ImportFieldCount; ++c) {
        QString heading;
        if (c < ImportTextFieldCount)
            heading = fieldCaption(ImportFields::at(c));
        else if (c < kReasonColumn)
            heading = builtIn(QStringLiteral("Preview.header%1").arg(c));
        preview_->setHorizontalHeaderItem(c, new QTableWidgetItem(heading));
    }
    layout->addWidget(preview_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    // refreshPreview shows it again as soon as the source has a problem to tell.
    status_->hide();
    layout->addWidget(status_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // The importer reports a share between 0 and 1, which is shown in thousandths: 0.5 sets the
    // bar to 500.
    progress_->setRange(0, 1000);
    progress_->hide();
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    importButton_ = new QPushButton(builtIn(QStringLiteral("ButtonImport")), this);
    importButton_->setObjectName(QStringLiteral("ButtonImport"));
    importButton_->setDefault(true);
    cancelButton_ = new QPushButton(builtIn(QStringLiteral("ButtonCancel")), this);
    cancelButton_->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(importButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);

    // The messages: slots without a control of their own become hidden labels.
    for (const TextSlot& s : importSlotList().entries)
        if (s.key.startsWith(QLatin1String("x_")))
            label(s.key.toLatin1().constData())->hide();

    connect(importButton_, &QPushButton::clicked, this, &TImport::startImport);
    connect(cancelButton_, &QPushButton::clicked, this, &TImport::reject);
    // These options change how the file is cut into records, so they go to settingsChanged; the
    // column boxes and defaults below only change what is made of the records.
    for (QComboBox* c : {format_, encoding_, delimiter_})
        connect(c, &QComboBox::currentIndexChanged, this, &TImport::settingsChanged);
    for (QCheckBox* c : {quotes_, header_})
        connect(c, &QCheckBox::toggled, this, &TImport::settingsChanged);
    for (QComboBox* c : columns_)
        connect(c, &QComboBox::currentIndexChanged, this, &TImport::mappingChanged);
    connect(defaultTopic_, &QComboBox::currentIndexChanged, this, &TImport::mappingChanged);
    connect(duplicates_, &QComboBox::currentIndexChanged, this, &TImport::mappingChanged);
    connect(defaultLesson_, &QSpinBox::valueChanged, this, &TImport::mappingChanged);
    resize(900, 560);
}

// Looks for the window title, then a label of that name, then a topic entry, and falls back on the
// built-in text. The "x_" messages are found as the hidden labels build() makes.
QString TImport::text(const QString& key) const
{
    if (key == objectName())
        return windowTitle();
    if (auto* l = findChild<QLabel*>(key))
        return l->text();
    // The prefix has 13 characters, so "TopicBox.item3" gives the text of entry 3.
    if (key.startsWith(QLatin1String("TopicBox.item")))
        return defaultTopic_->itemText(key.mid(13).toInt());
    return builtIn(key);
}

// Before a file is set, a static default object is returned, so the reference is valid in either
// case.
const ImportSettings& TImport::settings() const
{
    static const ImportSettings none;
    return source_ ? source_->settings() : none;
}

// The order matters: the suggestion needs the new source, and fillColumns selects each box's entry
// from mapping_. The default lesson and topic are read from the controls, so they carry over from
// one file to the next.
void TImport::setSource(ImportSource source)
{
    source_.emplace(std::move(source));
    path_->setText(QDir::toNativeSeparators(source_->fileName()));
    fillSettings();
    mapping_ = ImportMapping::suggested(*source_, direction_);
    mapping_.defaultLesson = defaultLesson_->value();
    mapping_.defaultTopic = defaultTopic_->currentIndex();
    fillColumns();
    refreshPreview();
}

// Shows what the source really uses, and needs a source. Without filling_ the first changed box
// would call settingsChanged while the others still hold old values, and that mixture would be
// written back to the source.
void TImport::fillSettings()
{
    filling_ = true;
    const ImportSettings& s = source_->settings();
    format_->setCurrentIndex(format_->findData(int(s.format)));
    encoding_->setCurrentIndex(encoding_->findData(int(s.encoding)));
    // A delimiter outside the five offered gets an entry of its own, since findData could not
    // select it otherwise.
    const int d = delimiter_->findData(QString(s.delimited.delimiter));
    if (d < 0)
        delimiter_->addItem(QString(s.delimited.delimiter), QString(s.delimited.delimiter));
    delimiter_->setCurrentIndex(delimiter_->findData(QString(s.delimited.delimiter)));
    quotes_->setChecked(s.delimited.quoted);
    header_->setChecked(s.delimited.header);
    // The export's and KVTML's layouts are fixed; KVTML says its encoding itself.
    const bool delimited = s.format == ImportFormat::Delimited;
    for (QWidget* w : std::initializer_list<QWidget*>{delimiter_, quotes_, header_})
        w->setEnabled(delimited && !running_);
    encoding_->setEnabled(s.format != ImportFormat::Kvtml && !running_);
    filling_ = false;
}

// Offers each column of the source in every field's box and selects the one mapping_ names, so
// mapping_ must be set before. The entry's data is the column number from 0, with -1 for none.
void TImport::fillColumns()
{
    filling_ = true;
    // A column is named by its heading, or else by its first value.
    const std::vector<SourceRow> first = source_->firstRows(1);
    QStringList names;
    for (int c = 0; c < source_->columnCount(); ++c) {
        QString name = source_->columns().value(c);
        if (name.isEmpty() && !first.empty())
            name = first.front().fields.value(c);
        // Columns are counted from 1 for the learner: column 0 with the heading "Word" reads "1:
        // Word", and one without any name just "1".
        names << QString::number(c + 1) + (name.isEmpty() ? QString() : QStringLiteral(": ") + elided(name, 24));
    }
    for (int i = 0; i < ImportFieldCount; ++i) {
        QComboBox* box = columns_[size_t(i)];
        box->clear();
        box->addItem(QStringLiteral("—"), -1);
        for (int c = 0; c < names.size(); ++c)
            box->addItem(names[c], c);
        // An unfilled field holds -1 and finds the dash; a column the list does not have shows the
        // dash as well.
        const int index = box->findData(mapping_.columns[size_t(i)]);
        box->setCurrentIndex(index < 0 ? 0 : index);
    }
    filling_ = false;
}

// Writes the controls over a copy of the source's settings and lets the source read anew. The
// source may change what it is given, as the export formats fix their delimiter, so fillSettings
// then shows the settings it took.
void TImport::settingsChanged()
{
    if (filling_ || !source_)
        return;
    ImportSettings s = source_->settings();
    s.format = ImportFormat(format_->currentData().toInt());
    s.encoding = TextEncoding(encoding_->currentData().toInt());
    const QString d = delimiter_->currentData().toString();
    // With nothing selected the data is an empty text, whose front() must not be taken, so a comma
    // stands in.
    s.delimited.delimiter = d.isEmpty() ? QLatin1Char(',') : d.front();
    s.delimited.quoted = quotes_->isChecked();
    s.delimited.header = header_->isChecked();
    source_->setSettings(s);
    fillSettings();
    // Other reading options can give other columns, so the earlier column choice is dropped for a
    // new suggestion. The defaults and the duplicate policy do not depend on the columns and are
    // carried over.
    const ImportMapping before = mapping_;
    mapping_ = ImportMapping::suggested(*source_, direction_);
    mapping_.defaultLesson = before.defaultLesson;
    mapping_.defaultTopic = before.defaultTopic;
    mapping_.duplicates = before.duplicates;
    fillColumns();
    refreshPreview();
}

// Takes the whole mapping from the controls, whichever of them sent the signal, so one slot serves
// them all.
void TImport::mappingChanged()
{
    if (filling_ || !source_)
        return;
    for (int i = 0; i < ImportFieldCount; ++i)
        mapping_.columns[size_t(i)] = columns_[size_t(i)]->currentData().toInt();
    mapping_.defaultLesson = defaultLesson_->value();
    mapping_.defaultTopic = defaultTopic_->currentIndex();
    mapping_.duplicates = DuplicatePolicy(duplicates_->currentIndex());
    refreshPreview();
}

// The headings and labels are not touched here; the status line and the notes and topics in the
// cells are composed from slot texts and have to be made again.
void TImport::textsApplied()
{
    if (source_)
        refreshPreview();
}

// Empties the table before anything else, so no rows of an earlier reading stay beside a problem.
// Without a source it acts as for a file without records, which keeps the import button off. L1
// and L2 stay visible even when no column fills them. firstRows moves the source's reading
// position, so this belongs before or after an import, not inside one.
void TImport::refreshPreview()
{
    preview_->setRowCount(0);
    const ImportProblem problem = source_ ? source_->problem() : ImportProblem::NoRecords;
    const auto texts = [this](const QString& key) { return text(key); };
    status_->setVisible(problem != ImportProblem::None);
    status_->setText(ImportReport::problem(problem, source_ ? source_->problemLine() : 0, texts));
    importButton_->setEnabled(problem == ImportProblem::None && !running_);
    if (problem != ImportProblem::None)
        return;
    // The supplements no column fills stay empty: only the fields that take something are shown.
    for (int c = 2; c < ImportTextFieldCount; ++c)
        preview_->setColumnHidden(c, mapping_.columns[size_t(c)] < 0);
    const std::vector<SourceRow> rows = source_->firstRows(kPreviewRows);
    preview_->setRowCount(int(rows.size()));
    QStringList lines;
    for (int r = 0; r < int(rows.size()); ++r) {
        const ImportPreviewRow shown = importer_->preview(rows[size_t(r)], mapping_);
        // The row header shows the line in the file and not the row's number, because blank
        // records are left out and the two drift apart.
        lines << QString::number(shown.line);
        for (int c = 0; c < ImportTextFieldCount; ++c)
            preview_->setItem(r, c, new QTableWidgetItem(elided(shown.texts[size_t(c)], 200)));
        // Lesson and topic are the last two fields, columns 9 and 10.
        preview_->setItem(r, ImportFieldCount - 2, new QTableWidgetItem(QString::number(shown.lesson)));
        preview_->setItem(r, ImportFieldCount - 1, new QTableWidgetItem(defaultTopic_->itemText(shown.topic)));
        QString note;
        if (shown.rejection)
            note = ImportReport::reason(*shown.rejection, texts);
        else if (shown.duplicate)
            note = duplicates_->currentText();
        auto* noteItem = new QTableWidgetItem(note);
        // A rejected row is greyed and its reason red. The cells of columns 0 to 10 must have been
        // set by now, as item() gives null for a cell without an item.
        if (shown.rejection) {
            noteItem->setForeground(Qt::red);
            for (int c = 0; c < kReasonColumn; ++c)
                preview_->item(r, c)->setForeground(Qt::gray);
        }
        preview_->setItem(r, kReasonColumn, noteItem);
    }
    preview_->setVerticalHeaderLabels(lines);
}

// Cancel stays enabled so that a running import can be stopped. Switching on enables everything
// first, and fillSettings then disables again what the format fixes; it also looks at running_,
// which must be false by then.
void TImport::setInputsEnabled(bool on)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (w != cancelButton_ && w != progress_ && w != preview_ &&
            (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QSpinBox*>(w) ||
             w == importButton_))
            w->setEnabled(on);
    if (on && source_)
        fillSettings();
}

// A set inform takes the place of the message box, which would wait for the learner to close it.
void TImport::tell(const QString& message)
{
    if (inform)
        inform(message);
    else
        QMessageBox::information(this, windowTitle(), message);
}

// Runs the import on the calling thread and returns when it has ended. A failed, refused or
// cancelled import leaves the dialog open, and a finished one closes it. The check of running_ is
// needed because events are handled during the run and could lead here a second time.
void TImport::startImport()
{
    if (running_ || !source_ || source_->problem() != ImportProblem::None)
        return;
    // Must be set before the first events are handled: from then on reject() asks for the end of
    // the import and no longer closes the dialog.
    running_ = true;
    cancelRequested_ = false;
    setInputsEnabled(false);
    progress_->setValue(0);
    progress_->show();
    ImportSummary summary;
    bool failed = false;
    try {
        summary = importer_->run(*source_, mapping_, [this](double done) {
            progress_->setValue(int(done * 1000));
            // Keeps the window painting and lets Cancel be pressed.
            QCoreApplication::processEvents();
            // Read after the events, so a press of Cancel handled just now already counts in this
            // answer.
            return !cancelRequested_;
        });
    } catch (const TSLError& e) {
        failed = true;
        // Cleared before the message, so that whatever runs while it is shown finds the import
        // ended.
        running_ = false;
        const QString message = text(QStringLiteral("x_Failed")) + QStringLiteral("\r\n") + e.message();
        if (reportError)
            reportError(message);
        else
            QMessageBox::critical(this, windowTitle(), message);
    }
    // Has to come before setInputsEnabled, whose fillSettings would otherwise leave the reading
    // options disabled.
    running_ = false;
    progress_->hide();
    setInputsEnabled(true);
    if (failed)
        return;
    const auto texts = [this](const QString& key) { return text(key); };
    if (summary.refused) {
        tell(text(QStringLiteral("x_ReadOnly")));
        return;
    }
    if (summary.cancelled) {
        tell(text(QStringLiteral("x_Cancelled")));
        // Judges the first rows anew, and its call of firstRows puts the source back to its start
        // after the broken-off run.
        refreshPreview();
        return;
    }
    // An import that only skipped or rejected lines has changed no record, so the main window is
    // not told.
    if (summary.added > 0 || summary.updated > 0)
        emit imported();
    tell(ImportReport::summary(summary, texts));
    accept();
}

// Cancel, Escape and the window's close button all arrive here. During an import startImport is
// still on the call stack and uses the dialog, so only the flag is set; the progress callback
// passes it on to the importer.
void TImport::reject()
{
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    QDialog::reject();
}
