// The status window: read-only lines, each in the colour it was added with.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTextEdit>

class StatusWindow : public QTextEdit {
    Q_OBJECT
public:
    explicit StatusWindow(QWidget* parent = nullptr);

    void addLine(const QString& line, const QColor& colour);
    QString lastLine() const;
    QStringList lines() const;
    QColor lineColour(int index) const;
};
