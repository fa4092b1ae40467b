#include "gui/StatusWindow.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

StatusWindow::StatusWindow(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines are only ever added: an undo history would grow with every ping.
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setCursor(Qt::ArrowCursor);
    setToolTip(QStringLiteral("Status Window"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Black text on the base colour, and a selection that stays visible
    // when another control has the focus.
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void StatusWindow::addLine(const QString& line, const QColor& colour)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(colour);
    if (!document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), format);
    else
        cursor.setBlockCharFormat(format);
    cursor.insertText(line, format);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString StatusWindow::lastLine() const { return document()->lastBlock().text(); }

QStringList StatusWindow::lines() const
{
    QStringList lines;
    if (document()->isEmpty())
        return lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

QColor StatusWindow::lineColour(int index) const
{
    const QTextBlock b = document()->findBlockByNumber(index);
    if (!b.isValid() || !b.begin().fragment().isValid())
        return Qt::black;
    return b.begin().fragment().charFormat().foreground().color();
}
