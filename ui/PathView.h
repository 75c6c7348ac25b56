#pragma once

#include <QList>
#include <QTextEdit>

// A folder's path in a notice: plain text, selectable, wrapped only after a
// separator ('/' or '\') to fit maxWidth, or anywhere inside a single name
// wider than that. The line breaks are the view's alone: what is copied
// (keyboard, menu, the mouse's selection) is the path as it is spelled.
class PathView : public QTextEdit {
    Q_OBJECT
public:
    PathView(const QString& path, int maxWidth, QWidget* parent = nullptr);

    const QString& path() const { return m_path; }

    // Where a path is broken into lines of at most maxWidth pixels in the
    // given font: the offsets in path at which a new line starts.
    static QList<qsizetype> lineStarts(const QString& path, const QFontMetrics& metrics, int maxWidth);

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    QString m_path;
    QList<qsizetype> m_breaks; // offsets in m_path before which the view shows a line break
};
