#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// One report design: an HTML page with mustache tags. The paper and the page
// margin travel inside the page as two meta tags,
//   <meta name="kagit" content="rulo80">   rulo72, rulo78, rulo80, a4, a4yatay,
//                                          or a label "50x30" (width x height, mm)
//   <meta name="kenar" content="5">        margin in millimetres
// so a design file is a single self-contained HTML file. Built-in designs
// live in the resources; saved designs in DataFolder::designsDir().
class ReportDesign {
public:
    enum class Paper { Roll72, Roll78, Roll80, A4Portrait, A4Landscape, Label };

    // File name pattern of saved designs in the designs folder.
    static QString fileSuffix() { return QStringLiteral(".html"); }

    ReportDesign() = default;
    // Parses a design text; on a broken text returns false and a Turkish reason.
    static bool parse(const QString& text, ReportDesign& out, QString* reason);

    // The built-in designs by id ("siparis_formu", "siparisler_raporu", ...).
    static QStringList builtInIds();
    static QString builtInTitle(const QString& id);
    static ReportDesign builtIn(const QString& id);

    // Loads a saved design: `fileName` inside the designs folder (or an
    // absolute path). Throws ReportError naming the file when it is missing,
    // unreadable or broken.
    static ReportDesign fromFile(const QString& fileName);
    // The design file named by a setting replaces the built-in one.
    static ReportDesign load(const QString& builtInId, const QString& fileName);
    // Saved design file names in the designs folder, sorted.
    static QStringList savedFiles();
    // Writes the design into the designs folder under `fileName` (the suffix
    // is added when missing); returns the full path. Throws ReportError.
    QString save(const QString& fileName) const;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QString title() const;

    Paper paper() const { return m_paper; }
    double marginMm() const { return m_marginMm; }
    void setPaper(Paper paper);
    // By name ("rulo80", "a4", "50x30"); false for a name that is no paper.
    bool setPaperName(const QString& name);
    QString paperName() const;
    QString paperTitle() const;
    void setMarginMm(double mm);

    bool isRoll() const;
    // Paper width and (for A4 and labels) height in millimetres; a roll's height is 0.
    QSizeF paperSizeMm() const;

    static QString paperName(Paper paper);   // "rulo80"
    static QString paperTitle(Paper paper);  // "80 mm rulo"
    // The fixed papers (a label's size is the design's own).
    static QList<Paper> papers();

private:
    void setMeta(const QString& name, const QString& value);

    QString m_text;
    Paper m_paper = Paper::Roll80;
    QSizeF m_labelMm;
    double m_marginMm = 5;
};
