// The status window: read-only lines, each in the colour it was added with,
// or as near to it as stays readable on the palette's base.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTextEdit>

class StatusWindow : public QTextEdit {
    Q_OBJECT
public:
    // Strong lines are bold, so they stand out by more than their colour.
    enum class Emphasis { Plain, Strong };

    explicit StatusWindow(QWidget* parent = nullptr);

    void addLine(const QString& line, const QColor& colour, Emphasis emphasis = Emphasis::Plain);
    QString lastLine() const;
    QStringList lines() const;
    // The colour the line was added with.
    QColor lineColour(int index) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void keepSelectionVisible();
    // Each line drawn anew from the colour it was added with.
    void recolourLines();
};
