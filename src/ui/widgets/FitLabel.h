#pragma once

#include <QLabel>

// A label for figures that may grow ("12.500,00", a day's load): it never
// widens its column. Its text is drawn smaller when the space is short
// (down to MinimumShare of its font size), broken at a space onto a second
// line when its height allows and that shows it whole or larger, and cut
// with "…" only beyond that; text() still gives the whole text.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    // The point size the text is drawn at now (for tests).
    qreal drawnPointSize() const;
    // The text as drawn now: broken onto lines, or cut with "…".
    QString shownText() const;

    static constexpr qreal MinimumShare = 0.55;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fittedFont(QString* shown) const;
};
