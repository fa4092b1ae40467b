// SPDX-License-Identifier: GPL-3.0-or-later
// The rows that tie the window's controls to its FormState. A control, once
// its page is made, writes its field back at every change; refresh() shows
// the form in every control made so far, with the controls' signals
// blocked, so a value the program writes reaches no handler of a user's
// edit. Adding a setting means one row here.
#pragma once

#include "gui/FormState.h"

#include <QObject>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

class FormBinder : public QObject {
    Q_OBJECT
public:
    // What of a control's change counts as a change of the settings, for
    // Apply: nothing, any change, or only a key that brings a character.
    enum class Marks { Never, AnyChange, TypedKeys };
    template <class T>
    using Field = T& (*)(FormState&);

    explicit FormBinder(FormState& form) : m_form(form) {}

    // after runs once the field holds the box's new state.
    void bind(QCheckBox* box, Field<bool> field, Marks marks, std::function<void(bool)> after = {});
    void bind(QLineEdit* edit, Field<QString> field, Marks marks);
    void bind(QSpinBox* box, Field<int> field, Marks marks);
    // One button of a choice: chosen, it sets the field to value.
    void bind(QRadioButton* button, Field<TenFailuresAction> field, TenFailuresAction value);
    // Edited by the window's own buttons; counts as no change of the settings.
    void bind(QListWidget* list, Field<QStringList> field);
    // A control that only shows the form (a count, an enabled state).
    void project(std::function<void(const FormState&)> show);

    void refresh();

signals:
    // A field changed through its control: the ping cycle hears of it.
    void edited();
    // The change counts as a change of the settings.
    void marked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(std::function<void()> refresh);

    FormState& m_form;
    std::vector<std::function<void()>> m_refreshers;
    bool m_refreshingList = false;
};
