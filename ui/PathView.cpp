#include "PathView.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QTextCursor>

namespace {
bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}
}

QList<qsizetype> PathView::lineStarts(const QString& path, const QFontMetrics& metrics, int maxWidth)
{
    // Pieces that each end after a separator (the last may not); a piece
    // wider than a line is cut between graphemes.
    QList<QString> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isSeparator(path[i])) {
            pieces << path.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < path.size())
        pieces << path.mid(start);

    QList<qsizetype> starts;
    qsizetype offset = 0;
    int lineWidth = 0;
    for (const QString& piece : std::as_const(pieces)) {
        const int width = metrics.horizontalAdvance(piece);
        if (lineWidth > 0 && lineWidth + width > maxWidth) {
            starts << offset;
            lineWidth = 0;
        }
        if (width <= maxWidth) {
            lineWidth += width;
            offset += piece.size();
            continue;
        }
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
        for (qsizetype from = 0, to = graphemes.toNextBoundary(); to > 0; from = to, to = graphemes.toNextBoundary()) {
            const int advance = metrics.horizontalAdvance(piece.mid(from, to - from));
            if (lineWidth > 0 && lineWidth + advance > maxWidth) {
                starts << offset + from;
                lineWidth = 0;
            }
            lineWidth += advance;
        }
        offset += piece.size();
    }
    return starts;
}

PathView::PathView(const QString& path, int maxWidth, QWidget* parent) : QTextEdit(parent), m_path(path)
{
    setObjectName(QStringLiteral("PathView"));
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(path);
    document()->setDocumentMargin(0);

    const QFontMetrics metrics(font());
    m_breaks = lineStarts(path, metrics, maxWidth);
    // Each break is a line separator in the document: a line of its own,
    // never a paragraph, and never part of what is copied.
    QString shown = path;
    for (qsizetype i = m_breaks.size() - 1; i >= 0; --i)
        shown.insert(m_breaks[i], QChar(QChar::LineSeparator));
    // Plain text: a name is never read as markup; a newline in a name
    // stays one.
    setPlainText(shown);
    const QSize size = document()->documentLayout()->documentSize().toSize();
    setFixedSize(qMin(maxWidth, size.width()) + 2, size.height() + 2);
}

// The selection as offsets in the shown text, mapped back to the path.
QMimeData* PathView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const auto inPath = [this](qsizetype shown) {
        qsizetype before = 0;
        for (qsizetype i = 0; i < m_breaks.size() && m_breaks[i] + i < shown; ++i)
            ++before;
        return shown - before;
    };
    const qsizetype from = inPath(cursor.selectionStart());
    const qsizetype to = inPath(cursor.selectionEnd());
    auto* data = new QMimeData;
    data->setText(m_path.mid(from, to - from));
    return data;
}
