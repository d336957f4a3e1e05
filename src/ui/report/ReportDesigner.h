#pragma once

#include "report/ReportDesign.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class Messages;
class ReportPageView;

// The report designer: opens a built-in or saved design, edits its template
// with a live preview on sample data beside it, and saves it as a design
// file in the designs folder, where the settings lists find it.
class ReportDesigner : public QWidget {
    Q_OBJECT
public:
    // start: a built-in design id ("siparis_formu") or a saved file name.
    ReportDesigner(Messages& messages, const QString& start, QWidget* parent = nullptr);

    // Opens a built-in design id or a saved file name; false (after telling
    // the operator) when it cannot be loaded.
    bool openDesign(const QString& idOrFile);
    // Renders the preview at once (it otherwise follows edits after a pause).
    void refreshPreview();
    // Saves under the name in the file-name field; returns the saved path or
    // an empty text when nothing was saved.
    QString save();

    // Called after a save that changed the design file (its name), while
    // the saved text still stands.
    void setOnChanged(std::function<void(const QString& file)> changed) { m_changed = std::move(changed); }

    ReportPageView* preview() const { return m_preview; }
    QString errorText() const;

private:
    void fillDesignList(const QString& select);
    void editChanged();
    ReportDesign current() const;
    void showPaper(const ReportDesign& design);

    Messages& m_messages;
    QComboBox* m_designs;
    QComboBox* m_paper;
    QDoubleSpinBox* m_margin;
    QPlainTextEdit* m_editor;
    QLineEdit* m_fileName;
    QLabel* m_error;
    ReportPageView* m_preview;
    QTimer* m_refresh;
    bool m_loading = false;
    std::function<void(const QString&)> m_changed;
};
