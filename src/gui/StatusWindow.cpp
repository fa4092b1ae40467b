#include "gui/StatusWindow.h"

#include "gui/Colours.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <vector>

namespace {
// Where a line's format keeps the colour it was added with.
constexpr int MeantColour = QTextFormat::UserProperty;
}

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
    keepSelectionVisible();
}

void StatusWindow::keepSelectionVisible()
{
    // The selection stays visible when another control has the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void StatusWindow::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        keepSelectionVisible();
        recolourLines();
    }
}

void StatusWindow::recolourLines()
{
    struct Run {
        int from, to;
        QColor meant;
    };
    // Read first: a changed format may merge a run with its neighbour.
    std::vector<Run> runs;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (const QVariant meant = f.fragment().charFormat().property(MeantColour); meant.isValid())
                runs.push_back(
                    {f.fragment().position(), f.fragment().position() + f.fragment().length(), meant.value<QColor>()});
    const QColor base = palette().color(QPalette::Active, QPalette::Base);
    const QColor text = palette().color(QPalette::Active, QPalette::Text);
    QTextCursor cursor(document());
    for (const Run& run : runs) {
        QTextCharFormat shown;
        shown.setForeground(Colours::readable(run.meant, base, text));
        cursor.setPosition(run.from);
        cursor.setPosition(run.to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(shown);
    }
}

void StatusWindow::addLine(const QString& line, const QColor& colour, Emphasis emphasis)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setProperty(MeantColour, colour);
    format.setForeground(Colours::readable(colour, palette().color(QPalette::Active, QPalette::Base),
                                           palette().color(QPalette::Active, QPalette::Text)));
    if (emphasis == Emphasis::Strong)
        format.setFontWeight(QFont::Bold);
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
    return b.begin().fragment().charFormat().property(MeantColour).value<QColor>();
}
