// The status window: read-only lines, each in the colour it was added with.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTextEdit>

class TStatusWindow : public QTextEdit {
    Q_OBJECT
public:
    explicit TStatusWindow(QWidget* parent = nullptr);

    // The colour at the insertion point, which the next added line takes.
    void setInsertionColor(const QColor& color) { InsertionColor = color; }
    QColor insertionColor() const { return InsertionColor; }

    void AddLine(const QString& line);
    QString LastLine() const;
    QStringList Lines() const;
    QColor LineColor(int index) const;

private:
    QColor InsertionColor = Qt::black;
};
