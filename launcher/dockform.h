#pragma once

#include <QList>
#include <QString>

class QWidget;

// The application's main window: forms float centred on it and
// CloseVisibleForms never closes it.
QWidget *MainForm();
void SetMainForm(QWidget *form);

// With a panel, form loses its frame, becomes a child of panel filling it
// and is shown. Without one, form is closed and becomes a framed top-level
// window again, centred on the main window; it never keeps the program
// running once the main window has closed.
void DockForm(QWidget *form, QWidget *panel);
// Whether form is docked into a panel by DockForm.
bool IsDocked(const QWidget *form);

// The forms of the application: its windows (menus, tool tips and other
// pop-ups excluded) and the forms docked into panels.
QList<QWidget *> ApplicationForms();

// Closes every visible form but the main window: floating top-level windows
// and docked forms. A non-empty names list restricts this to forms whose
// object name it holds; forms named in keep stay open (comma lists,
// case-sensitive). False when a form refused to close (it asked about
// unsaved changes and was told to stay).
bool CloseVisibleForms(const QString &names = QString(), const QString &keep = QString());
