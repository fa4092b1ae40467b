// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FormBinder.h"

#include "gui/LowerCaseLineEdit.h"
#include "gui/TypedKeys.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

}

void FormBinder::addRow(std::function<void()> refresh)
{
    refresh();
    m_refreshers.push_back(std::move(refresh));
}

void FormBinder::bind(QCheckBox* box, Field<bool> field, Marks marks, std::function<void(bool)> after)
{
    addRow([this, box, field] {
        const QSignalBlocker blocker(box);
        box->setChecked(field(m_form));
    });
    connect(box, &QCheckBox::toggled, this, [this, field, marks, after = std::move(after)](bool on) {
        field(m_form) = on;
        if (marks == Marks::AnyChange)
            emit marked();
        if (after)
            after(on);
        refresh();
        emit edited();
    });
}

void FormBinder::bind(QLineEdit* edit, Field<QString> field, Marks marks)
{
    addRow([this, edit, field] {
        if (edit->text() == field(m_form))
            return;
        const QSignalBlocker blocker(edit);
        edit->setText(field(m_form));
    });
    connect(edit, &QLineEdit::textChanged, this, [this, field, marks](const QString& text) {
        field(m_form) = text;
        if (marks == Marks::AnyChange)
            emit marked();
        refresh();
        emit edited();
    });
    if (marks != Marks::TypedKeys)
        return;
    // The number and cue fields tell of every character key themselves.
    if (auto* number = qobject_cast<WholeNumberLineEdit*>(edit))
        connect(number, &WholeNumberLineEdit::keyTyped, this, &FormBinder::marked);
    else if (auto* lowerCase = qobject_cast<LowerCaseLineEdit*>(edit))
        connect(lowerCase, &LowerCaseLineEdit::keyTyped, this, &FormBinder::marked);
    else
        edit->installEventFilter(this);
}

void FormBinder::bind(QSpinBox* box, Field<int> field, Marks marks)
{
    addRow([this, box, field] {
        if (box->value() == field(m_form))
            return;
        const QSignalBlocker blocker(box);
        box->setValue(field(m_form));
    });
    connect(box, &QSpinBox::valueChanged, this, [this, field, marks](int value) {
        field(m_form) = value;
        if (marks != Marks::Never)
            emit marked();
        refresh();
        emit edited();
    });
}

void FormBinder::bind(QRadioButton* button, Field<TenFailuresAction> field, TenFailuresAction value)
{
    addRow([this, button, field, value] {
        if (field(m_form) != value || button->isChecked())
            return;
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    });
    connect(button, &QRadioButton::toggled, this, [this, field, value](bool chosen) {
        if (!chosen)
            return;
        field(m_form) = value;
        emit marked();
        refresh();
        emit edited();
    });
}

void FormBinder::bind(QListWidget* list, Field<QStringList> field)
{
    addRow([this, list, field] {
        if (itemsOf(list) == field(m_form))
            return;
        // The view itself listens to the items' signals: they cannot be
        // blocked, only not taken for an edit.
        m_refreshingList = true;
        list->clear();
        list->addItems(field(m_form));
        m_refreshingList = false;
    });
    auto edited = [this, list, field] {
        if (m_refreshingList)
            return;
        field(m_form) = itemsOf(list);
        refresh();
        emit this->edited();
    };
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, edited);
    connect(list->model(), &QAbstractItemModel::rowsRemoved, this, edited);
}

void FormBinder::project(std::function<void(const FormState&)> show)
{
    addRow([this, show = std::move(show)] { show(m_form); });
}

void FormBinder::refresh()
{
    for (const auto& refresher : m_refreshers)
        refresher();
}

bool FormBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && TypedKeys::bringsCharacter(static_cast<QKeyEvent*>(event)))
        emit marked();
    return QObject::eventFilter(watched, event);
}
