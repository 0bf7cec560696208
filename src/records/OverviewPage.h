#pragma once

#include <QWidget>
#include <array>
#include <functional>

class OverviewGrid;
class RecordEditor;
class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableView;
class QToolButton;

// The overview and report page: the search line, the grid, its progress bar,
// its popup menu and the record editor's lines below it. It shows the logic's state and forwards
// what the user does; the logic objects belong to the caller.
class OverviewPage : public QWidget {
    Q_OBJECT
public:
    OverviewPage(OverviewGrid& grid, RecordEditor& editor, QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    QLineEdit* searchLine() const { return search_; }
    QMenu* popupMenu() const { return popup_; }

    // Activates the L1 keyboard before the save dialog opens.
    std::function<void()> activateL1Keyboard;

public slots:
    // "Export...": the save dialog, then the file; the grid is not changed.
    void exportRows();
    void exportTo(const QString& fileName);
    void scrollToEnd();

signals:
    // "Písmo pro tiskové sestavy": slot 4 (L1) or 5 (L2).
    void gridFontRequested(int slot);
    // Double click in the first or second edit line: slot 6 or 7 by direction.
    void editFontRequested(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPopup();
    void applyLayout();
    void applyEditorState();
    void applyEditorTexts();
    void applyEditorFonts();
    // The sort indicator on the column and in the order the rows are in.
    void showSortOrder();

    OverviewGrid& grid_;
    RecordEditor& editor_;
    QLineEdit* search_ = nullptr;
    QTableView* view_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* editorPanel_ = nullptr;
    std::array<QLineEdit*, 4> lines_{};
    QToolButton* saveButton_ = nullptr;
    QToolButton* newButton_ = nullptr;
    QMenu* popup_ = nullptr;
    std::array<QAction*, 17> columnActions_{};
    QAction* fontL1_ = nullptr;
    QAction* fontL2_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
};
